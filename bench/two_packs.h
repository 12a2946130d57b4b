// Benchmarks measure states a real round can reach: two packs hold each card twice, 108 cards
// in all. A benchmark whose cards no deal could give is skipped with an error, not measured.
#pragma once

#include <rulewright/rules/card.h>

#include <benchmark/benchmark.h>

#include <array>
#include <initializer_list>

namespace bench {

inline bool two_packs_can_deal(std::initializer_list<const rulewright::Cards*> lists) {
  std::array<int, rulewright::DISTINCT_CARDS> copies{};
  std::size_t total = 0;
  for (const rulewright::Cards* list : lists) {
    for (rulewright::Card c : *list) {
      if (++copies[c.ordinal()] > 2) return false;
    }
    total += list->size();
  }
  return total <= 108;
}

// The cards of every hand and play in the state, each list once (not a selection taken from a
// hand, which is part of it).
inline void require_two_packs(benchmark::State& state,
                              std::initializer_list<const rulewright::Cards*> lists) {
  if (!two_packs_can_deal(lists)) state.SkipWithError("no deal of two packs holds these cards");
}

}  // namespace bench
