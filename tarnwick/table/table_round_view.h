// The table as the single-player round sees it, for the real table: display calls, widget writes
// and sounds go to the table it is given (the single-player screen's root), each display call at
// its delay on the GUI thread; the records popup, the warning popup and the sign-in popup open
// there as well, through the popups the application hands in. A display call that comes due after
// the round state was reset (a new game, a load) is dropped: a stopped round draws nothing over the
// next.
#pragma once

#include <tarnwick/game/round_view.h>
#include <tarnwick/game/table_view.h>
#include <tarnwick/shell/guarded.h>
#include <tarnwick/shell/round_state.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarnwick::table {

// The application's sounds, as the round uses them. Each may stay empty (no sound).
struct RoundSounds {
  std::function<bool(shell::SoundSlot)> loaded;
  std::function<void(shell::SoundSlot)> play;
  std::function<void(shell::SoundSlot)> stop;
  std::function<void(shell::SoundSlot, bool)> set_loop;
};

// What a round's records update gives: the level-ups and the message line's text of the award.
struct RecordsAward {
  game::RecordsUpdate update;
  std::string message;
};

// The popups of a round's end and of its notices, as the application opens them (GUI thread).
// Each may stay empty (no popup).
struct RoundPopups {
  std::function<void(bool is_in_winning_team)> open_records;
  std::function<RecordsAward(const game::RoundRecordsInput&)> update_records;
  std::function<void(game::RecordsUpdate)> update_records_popup;
  // The level-up picture (`title` false) or the title-up picture shown or hidden.
  std::function<void(bool title, bool show)> show_records_picture;
  std::function<void(const std::string& title, const std::string& message, bool disable_button)>
      open_warning;
  std::function<void()> open_login;
  // Runs the callable once no records popup is open.
  std::function<void(std::function<void()>)> after_records;
};

class TableRoundView : public game::RoundView {
 public:
  // `round` is the round state the round runs on; `epoch` tells its epoch (RoundThread::epoch).
  // Both must outlive the view.
  TableRoundView(game::TableView& table, shell::Guarded<shell::RoundState>& round,
                 std::function<std::uint64_t()> epoch, RoundSounds sounds, RoundPopups popups);

#include <tarnwick/game/round_view_overrides.h>

 private:
  // Runs `draw` on the GUI thread after `delay`, unless the round state was reset meanwhile.
  void later(double delay, std::function<void()> draw) const;
  // Runs `show` on the GUI thread after `delay`.
  static void on_gui(double delay, std::function<void()> show);

  game::TableView& table_;
  shell::Guarded<shell::RoundState>& round_;
  std::function<std::uint64_t()> epoch_;
  RoundSounds sounds_;
  RoundPopups popups_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tarnwick::table
