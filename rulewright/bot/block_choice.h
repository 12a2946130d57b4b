// Choosing among the matching blocks of a follow match (combinations of len(lead) cards that
// may overlap, so their concatenation can name a card more often than the hand holds it).
#pragma once

#include <rulewright/rules/card.h>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace rulewright::cardlist {

// `cards` cut into consecutive blocks of `size` cards (a short tail is dropped).
std::vector<Cards> blocks_of(const Cards& cards, std::size_t size);

// Whether `cards` is one of `blocks` as a multiset (order aside).
bool is_one_of(std::span<const Card> cards, const std::vector<Cards>& blocks);
// The same over blocks_of(flat, size), without building the blocks.
bool is_one_of(std::span<const Card> cards, std::span<const Card> flat, std::size_t size);

// The block whose cards stand latest in `preference` (a list from which a choice takes its last
// entries): blocks are compared by the positions of their cards' last occurrences in
// `preference`, highest first; a later block wins a tie. Only blocks wholly in `preference`
// compete; no value when none is.
std::optional<Cards> preferred_block(std::span<const Card> preference,
                                     const std::vector<Cards>& blocks);
// The same over blocks_of(flat, size), without building the blocks.
std::optional<Cards> preferred_block(std::span<const Card> preference, std::span<const Card> flat,
                                     std::size_t size);

}  // namespace rulewright::cardlist
