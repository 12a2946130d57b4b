// Internal to the rules: the counting sort that puts a hand in display order (trumps, then the
// suits in SUITS order, each strongest first, equal strengths in input order), with a hook that
// sees the facts of each card as it is counted, so that a caller can gather more of them in the
// same pass.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/small_vector.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rulewright::detail {

// The most cards the counting sort takes: its counts are bytes.
inline constexpr std::size_t COUNTING_SORT_MAX = 128;

// Stably sorts `n` (at most COUNTING_SORT_MAX) cards by their sort places, calling
// on_card(card, facts) for each. Strengths within one group lie either all in 1..15 (a plain
// suit, or trumps declared with a joker) or all in 101..116, so 16 places a group keep the
// order of card_sort_key. Throws RulesError for a card without strength under this trump.
template <class OnCard>
void counting_sort_by_place(Card* cards, std::size_t n, const TrumpFacts& facts, OnCard on_card) {
  constexpr std::size_t PLACES = 5 * 16;
  std::uint8_t place[COUNTING_SORT_MAX];
  // Padded to whole eight-byte words for the prefix sums below.
  std::array<std::uint8_t, (PLACES + 1 + 7) / 8 * 8> start{};
  for (std::size_t i = 0; i < n; ++i) {
    const CardFacts& f = facts[card_slot(cards[i])];
    if (f.value == 0) throw_unknown_trump_rank();
    on_card(cards[i], f);
    place[i] = f.sort_place;
    ++start[place[i] + 1u];
  }
  if constexpr (std::endian::native == std::endian::little) {
    // Eight places at a time: multiplying a word by 0x0101...01 sums each byte with the bytes
    // below it, and no sum passes 255 (at most COUNTING_SORT_MAX cards); the word's top byte
    // carries into the next.
    std::uint64_t carry = 0;
    for (std::size_t w = 0; w < start.size(); w += 8) {
      std::uint64_t word;
      std::memcpy(&word, start.data() + w, 8);
      word = word * 0x0101010101010101u + carry * 0x0101010101010101u;
      carry = word >> 56;
      std::memcpy(start.data() + w, &word, 8);
    }
  } else {
    for (std::size_t p = 1; p < start.size(); ++p) {
      start[p] = static_cast<std::uint8_t>(start[p] + start[p - 1]);
    }
  }
  SmallVector<Card, COUNTING_SORT_MAX> input;  // uninitialised past its size, unlike a Card array
  for (std::size_t i = 0; i < n; ++i) input.push_back(cards[i]);
  for (std::size_t i = 0; i < n; ++i) cards[start[place[i]]++] = input[i];
}

}  // namespace rulewright::detail
