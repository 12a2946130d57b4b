/*
 * Settles who calls and what becomes trump. Both claims test their guard before writing anything
 * and shut it in the same step, so the later of two rival claims fails without a trace. That holds
 * only if the caller keeps the round state locked throughout.
 */
#include <tarnwick/game/calls.h>

#include <rulewright/rules/card.h>

#include <algorithm>

namespace tarnwick::game {

bool claim_call(shell::RoundState& round, int player, const std::string& suit) {
  if (round.is_called) return false;
  round.is_called = true;
  round.host_player = player;
  round.called_suit = suit;
  round.trump_suit = suit;
  return true;
}

bool claim_anti_call(shell::RoundState& round, const std::string& suit) {
  if (!round.anti_call_window) return false;
  const auto& open_for = *round.anti_call_window;
  if (std::find(open_for.begin(), open_for.end(), suit) == open_for.end()) return false;
  // Closing the window makes a second press fail at the first test, even with another suit it was
  // open for.
  round.anti_call_window.reset();
  round.anti_called_trump = suit;
  round.trump_suit = suit;
  return true;
}

bool check_baguo(const rulewright::Cards& hand, const std::optional<std::string>& called_suit,
                 std::string_view trump_rank) {
  if (!called_suit) return false;
  int count = 0;
  for (const rulewright::Card& c : hand) {
    // The count rises only on a match, so the scan ends at the second copy.
    if (c.rank() == trump_rank && c.suit() == *called_suit && ++count == 2) return true;
  }
  return false;
}

int anti_call_value(const std::optional<std::string>& suit) {
  if (!suit) return 0;
  for (const auto& [key, value] : rulewright::ANTI_CALL_SUIT_VALUE)
    if (key == *suit) return value;
  return 0;
}

}  // namespace tarnwick::game
