// Decks for the round's tests: a seeded shuffle, and the search for a seeded deal with a given
// shape (who calls, who is made host), worked out with the deal's own calling rules.
#pragma once

#include <rulewright/rules/card.h>

#include <functional>
#include <optional>
#include <utility>

namespace tarnwick::game::testing {

rulewright::Cards seeded_deck(std::uint64_t seed);

// The first computer call a deal of `deck` brings (seat, dealing round), when the user calls
// nothing.
std::optional<std::pair<int, int>> first_computer_call(const rulewright::Cards& deck);
// The host of the deal when the user calls nothing: the caller, else the assigned seat.
std::optional<int> host_of(const rulewright::Cards& deck);

// The seed of the first seeded deck, from 1 on, for which `wanted` holds.
std::uint64_t find_seed(const std::function<bool(const rulewright::Cards&)>& wanted);

// A shuffle that lays out the deck of `seed`.
std::function<void(rulewright::Cards&)> shuffle_for(std::uint64_t seed);

}  // namespace tarnwick::game::testing
