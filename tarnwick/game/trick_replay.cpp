/*
 * Steps through past tricks on the control's table, pausing after each play, and gives up at the
 * first sign of a stop.
 */
#include <tarnwick/game/round_texts.h>
#include <tarnwick/game/trick_replay.h>

namespace tarnwick::game {

bool replay_tricks(const std::vector<rulewright::Trick>& trick_history,
                   const std::optional<rulewright::Trick>& trick_in_progress,
                   const RoundControl& control) {
  if (trick_history.empty() && !trick_in_progress) return true;
  TableView& view = control.table();
  view.clear_trick_display();
  view.set_message(language_text("show_trick_history_message"));
  // A stop is seen either before drawing or through the pause's result. Both give false, on which
  // the loops below clear the boxes and return without the closing notice.
  const auto show = [&](const rulewright::Trick& trick, int player) {
    if (control.stopped()) return false;
    view.update_trick_display(trick, PlayerNo(player), std::nullopt, std::nullopt,
                              round_card_order());
    return control.sleep(REPLAY_PLAY_SECONDS);
  };
  for (const rulewright::Trick& trick : trick_history) {
    for (const auto& [player, cards] : trick) {
      if (!show(trick, player)) {
        view.clear_trick_display();
        return false;
      }
    }
    view.clear_trick_display();
  }
  // Unlike the finished tricks, this one is left on the table when the replay ends normally.
  if (trick_in_progress) {
    for (const auto& [player, cards] : *trick_in_progress) {
      if (!show(*trick_in_progress, player)) {
        view.clear_trick_display();
        return false;
      }
    }
  }
  view.set_message(language_text("complete_trick_history_message"));
  return true;
}

}  // namespace tarnwick::game
