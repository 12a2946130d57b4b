// The table's state that belongs to the GUI thread alone: one instance for the whole process,
// which both table screens read. The round's attributes, which the round's thread shares, live
// in AppState::round (shell::RoundState) behind its mutex.
#pragma once

#include <tarnwick/shell/gameplay_constants.h>
#include <tarnwick/shell/window_resize.h>
#include <tarnwick/table/table_model.h>

#include <QPointer>

#include <optional>
#include <string>

namespace tarnwick::table {

class TableScreen;

// The card pictures of the bottom pile and the trick boxes are this much smaller than a card.
inline constexpr double CARD_DISPLAY_SCALE = shell::SizeConstants{}.CARD_DISPLAY_SCALE;

// The sizes come first (font_size, card_width, card_height, the overlap steps, scale, scale_x,
// scale_y), rewritten on every window resize.
struct GameScreenState : shell::TableSizes {
  // The table screen currently shown; its root holds the table's widgets.
  QPointer<TableScreen> game_app;
  // What the table shows; the views draw from it.
  TableModel model;
  // The online table's own call: its called suit and whether the host holds both called cards.
  std::optional<std::string> called_suit;
  bool is_baguo = false;
  // The number of selected cards the online burial prompt showed last.
  int num_card_selected = 0;
};

}  // namespace tarnwick::table
