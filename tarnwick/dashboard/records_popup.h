// The records popup at the end of every round: won or lost, the level with its experience bar,
// the title with its belt, and the four counters. The widgets that show values belong to the
// table screen shown (made once per screen); each popup borrows them while it is open and gives
// them back when it closes. GUI thread only.
#pragma once

#include <tarnwick/shell/app_state.h>

#include <tarnwick/table/game_screen.h>
#include <widgetry/grid_layout.h>
#include <widgetry/popup.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

namespace tarnwick::dashboard {

// No Q_OBJECT: the meta-object compiler cannot read the table's headers, and it needs none.
class RecordsPopup : public widgetry::Popup {
 public:
  using widgetry::Popup::Popup;

  QPointer<widgetry::GridLayout> level_bar;
  QPointer<widgetry::GridLayout> title_bar;
  QPointer<widgetry::GridLayout> records_box;
  // The table whose widgets the popup borrows.
  QPointer<table::GameScreen> lender;
};

// The records popups one owner (the application, a test) opens: the last one it opened, which
// its next popup closes first and its follow-ups reach. Another owner's popups are not its own.
// GUI thread.
class RecordsPopups {
 public:
  // Builds and opens the popup from the records as they stand, over `table` (the table shown;
  // null: none opens). A popup of an earlier round that is still open is closed first, so the
  // borrowed widgets are free. It closes itself 5 s after it opened; its timer and its Close
  // button close only this popup.
  RecordsPopup* open(shell::AppState& state, table::GameScreen* table,
                     bool is_in_winning_team = false, const std::string& language = "ENG");
  // The popup opened last; null before the first and once it is gone.
  RecordsPopup* last() const { return last_.data(); }
  // Runs `then` when the records popup open now has closed; at once when none is open.
  void after_closed(std::function<void()> then) const;
  // Adds the level-up or title-up picture of the table the popup opened last borrows from (else
  // of `table`, the table shown) to that popup, or takes it back from there.
  void show_picture(table::GameScreen* table, bool title_up, bool show) const;

 private:
  QPointer<RecordsPopup> last_;
};

// Shows the records of `table` after the round's update: the bar and counters always, the level
// on a level up (and places the level-up picture), the title and its belt on a title up (and
// places the title-up picture). Works whether or not a popup is open.
void update_records_popup(shell::AppState& state, table::GameScreen* table, bool is_level_up,
                          bool is_title_level_up);

// The dismissal of a records popup: gives the borrowed widgets back to their table and empties
// the popup. `instance` is not used; `popup` may be null.
void clear_popup_content(QObject* instance, RecordsPopup* popup, QWidget* content);

}  // namespace tarnwick::dashboard
