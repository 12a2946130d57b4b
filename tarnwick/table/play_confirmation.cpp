/*
 * Turns a press of the play button into a play or a refusal. The waiting turn in model_ supplies
 * the trick, hand and trump, check_play judges the selection, and an accepted one goes to
 * decisions() with the throw's result.
 */
#include <tarnwick/game/human_player.h>
#include <tarnwick/game/round_texts.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/play_check.h>
#include <tarnwick/table/table_decisions.h>
#include <tarnwick/table/table_parts.h>

namespace tarnwick::table {

void GameScreen::confirm_play(QObject*) {
  const auto human = user_seat_;
  // Only a turn that waits for the user's play takes one, and one play per turn.
  if (!human || !human->awaits_play() || human->ready_to_play.is_set()) return;
  if (!model_.turn || model_.turn->kind != game::TurnKind::play) return;
  const game::UserTurn& turn = *model_.turn;
  // check_play expects selected cards that are all in the hand, so the selection is brought into
  // line before it is copied.
  keep_selection_within(model_, turn.hand);
  publish_selection();
  const rulewright::Cards selected = model_.selected;
  const std::vector<rulewright::Cards> hands =
      turn.saved_hands
          ? std::vector<rulewright::Cards>(turn.saved_hands->begin(), turn.saved_hands->end())
          : std::vector<rulewright::Cards>{};
  const PlayVerdict verdict = check_play(selected, turn.trick, turn.hand, hands, human->player_id,
                                         turn.order.trump_suit, turn.order.trump_rank);
  if (!verdict.accepted) {
    // A refusal leaves the button and the seat's event alone, so the user can select again and
    // press again.
    model_.message = game::language_text(verdict.message);
    draw_message();
    return;
  }
  game::ThrowVerdict throw_verdict;
  if (verdict.is_throw) {
    throw_verdict.is_flush_failed = verdict.flush_failed;
    throw_verdict.flush_failed_cards = verdict.flush_failed_cards;
    if (!verdict.flush_message.empty())
      throw_verdict.flush_notice = game::language_text(verdict.flush_message);
  }
  set_button(game::TableButton::play, false);
  decisions().play(selected, throw_verdict);
}

}  // namespace tarnwick::table
