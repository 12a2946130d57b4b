// The order the hand is shown in and which of its cards stand raised: the run of trump-rank
// cards put into a fixed suit order, and the selection (card values) matched to the positions
// of the shown hand.
#pragma once

#include <rulewright/rules/card.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::table {

// Sorts, stably and in place, the stretch from the first to the last card of `trump_rank`
// (cards of other ranks between them included): by suit number under a joker trump, else the
// trump suit's cards first, each group by suit number. A hand with fewer than two such cards
// stays as it is. Returns `hand`.
rulewright::Cards& sort_trump_rank_in_hand(rulewright::Cards& hand, std::string_view trump_rank,
                                           const std::optional<std::string>& trump_suit);

// The positions of `hand` that stand raised for `selection`: positions raised before
// (`previous`, for the same hand) stay raised while the selection still holds their card, and
// each selected card left over raises its leftmost lowered copy. A selected card the hand does
// not hold raises nothing.
std::vector<bool> raised_positions(const rulewright::Cards& hand,
                                   const rulewright::Cards& selection,
                                   const std::vector<bool>& previous);

// The face picture of a card in the cards folder: "BJ.png", "RJ.png", else the rank and the suit
// number (♠ 1, ♥ 2, ♣ 3, ♦ 4) with no separator, so the 10 of ♠ is "101.png".
std::string card_picture_name(const rulewright::Card& card);

}  // namespace tarnwick::table
