// The claim of a round's call, which the user's calling button and a computer seat of the deal
// may both try (the first wins), and the test whether cards hold both called cards.
#pragma once

#include <tarnwick/shell/round_state.h>

#include <rulewright/rules/card.h>

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::game {

// When nobody has called: `player` becomes the host and `suit` the called suit and the trump, and
// the answer is true. False, changing nothing, when a call stands. Call it inside one locked
// change of the round state, so the claim is one step for every caller.
bool claim_call(shell::RoundState& round, int player, const std::string& suit);

// The user's anti-call with `suit` while the user's anti-call window is open for it: closes the
// window and makes `suit` the anti-called trump and the trump. False, changing nothing, once the
// window has closed (the time ran out, or a press came first) or for a suit it was not opened for.
// Call it inside one locked change of the round state.
bool claim_anti_call(shell::RoundState& round, const std::string& suit);

// True once two cards equal (trump_rank, called_suit); never without a called suit.
bool check_baguo(const rulewright::Cards& hand, const std::optional<std::string>& called_suit,
                 std::string_view trump_rank);

// The anti-call value of a suit or joker; 0 for none or an unknown text.
int anti_call_value(const std::optional<std::string>& suit);

}  // namespace tarnwick::game
