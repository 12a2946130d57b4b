#include <tarnwick/game/human_player.h>
#include <tarnwick/game/round_texts.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/play_check.h>
#include <tarnwick/table/table_parts.h>

namespace tarnwick::table {

void GameScreen::confirm_play(QObject*) {
  const auto [human, trick, suit, rank, saved] =
      TableParts::round().with([](const shell::RoundState& r) {
        return std::tuple(r.human_player, r.trick_in_progress, r.trump_suit, r.trump_rank,
                          r.saved_hands);
      });
  // Only a turn that waits for the user's play takes one, and one play per turn.
  if (!human || !human->awaits_play() || human->ready_to_play.is_set()) return;
  const rulewright::Cards hand = human->turn_hand().value_or(rulewright::Cards{});
  human->keep_selection_within(hand);
  const rulewright::Cards selected = human->selected_cards();
  std::vector<rulewright::Cards> hands;
  if (saved) hands.assign(saved->begin(), saved->end());
  const PlayVerdict verdict =
      check_play(selected, trick, hand, hands, human->player_id, suit, rank);
  if (!verdict.accepted) {
    message_label->set_text(qtext(game::language_text(verdict.message)));
    return;
  }
  if (verdict.is_throw) {
    human->is_flush_failed = verdict.flush_failed;
    human->flush_failed_cards = verdict.flush_failed_cards;
    if (!verdict.flush_message.empty()) {
      const std::string text = game::language_text(verdict.flush_message);
      TableParts::round().with([&](shell::RoundState& r) { r.flush_msg = text; });
    }
  }
  if (play_button != nullptr) play_button->setDisabled(true);
  // Last: the waiting side reads the fields above once it sees the event.
  human->ready_to_play.set(selected);
}

}  // namespace tarnwick::table
