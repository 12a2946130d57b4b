// The exact-pattern search of a follow over one pool of cards, shared by the follow match and the
// play check's one-search verdict. Internal to the rules library.
#pragma once

#include <rulewright/rules/card_list.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/follow_match.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/pattern_shape.h>
#include <rulewright/rules/tractor_match.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace rulewright::detail {

using Counts = std::array<int, DISTINCT_CARDS>;

inline Counts count_of(std::span<const Card> cards) {
  Counts counts{};
  for (Card c : cards) ++counts[c.ordinal()];
  return counts;
}

// The exact-pattern search over a pool of cards that all share one effective suit (the lead's,
// or trumps). It finds the same combinations as judging every combination of positions with
// is_exact_pattern_match, in the same (lexicographic) order, by judging the pool's pair
// choices instead: with at most two copies of a card, a selection's pattern depends only on
// which pool pairs it holds whole and on whether it holds any single.
class PoolSearch {
 public:
  PoolSearch(std::span<const Card> pool, const Cards& lead_cards, const detail::LeadShape& lead,
             TrumpSuit trump_suit, TrumpRank trump_rank)
      : pool_(pool),
        lead_cards_(lead_cards),
        lead_(lead),
        trump_suit_(trump_suit),
        trump_rank_(trump_rank),
        k_(lead_cards.size()) {
    // A one-card lead is answered by each pool card alone (see all(), any(), matches()).
    if (k_ == 1) return;
    if (pool.size() > 64) return;
    // Distinct cards in order of first occurrence, with their positions; a third copy of a card
    // leaves the pool to the plain enumeration.
    std::array<std::uint8_t, DISTINCT_CARDS> slot;
    slot.fill(NO_SLOT);
    for (std::size_t p = 0; p < pool.size(); ++p) {
      const std::size_t o = pool[p].ordinal();
      if (slot[o] == NO_SLOT) {
        slot[o] = static_cast<std::uint8_t>(distinct_.size());
        distinct_.push_back({pool[p], static_cast<std::uint8_t>(p), NO_SECOND});
      } else if (distinct_[slot[o]].second == NO_SECOND) {
        distinct_[slot[o]].second = static_cast<std::uint8_t>(p);
      } else {
        distinct_.clear();
        return;
      }
    }
    fast_ = true;
    // The pool's pair list; a selection's own pair list is this list restricted to its pairs.
    detail::PairList pairs;
    detail::pair_list(pool, trump_suit, trump_rank, false, pairs);
    for (Card c : pairs.pairs) {
      const auto d = static_cast<std::size_t>(slot[c.ordinal()]);
      pair_distinct_.push_back(d);
      pair_values_.push_back(card_value(c, trump_suit, trump_rank));
      pair_suits_.push_back(effective_suit_code(c, trump_suit, trump_rank));
    }
  }

  // Whether some combination matches.
  bool any() {
    if (k_ == 1) return !pool_.empty();
    bool found = false;
    for_each_matching_pair_set([&](std::uint64_t) {
      found = true;
      return false;
    });
    return found;
  }

  // Every matching combination, one block after another, in lexicographic order of positions.
  Cards all() {
    Cards out;
    all(out);
    return out;
  }
  // The same into `out`, its storage reused.
  void all(Cards& out) {
    out.clear();
    // Each card alone, in pool order.
    if (k_ == 1) {
      out.assign(pool_.begin(), pool_.end());
      return;
    }
    if (!fast_) {
      naive([&](const std::vector<std::size_t>& pos) {
        for (std::size_t p : pos) out.push_back(pool_[p]);
      });
      return;
    }
    Masks masks;
    if (lead_.pattern == PATTERN_FLUSH_SINGLES_ONLY) {
      // Every combination of the right size matches; they come out in order already.
      naive_all([&](const std::vector<std::size_t>& pos) {
        for (std::size_t p : pos) out.push_back(pool_[p]);
      });
      return;
    }
    for_each_matching_pair_set([&](std::uint64_t set) {
      add_single_choices(set, masks);
      return true;
    });
    // With bit (63 - p) for position p, a larger mask is the earlier combination.
    std::sort(masks.begin(), masks.end(), std::greater<>());
    out.reserve(masks.size() * k_);
    for (std::uint64_t m : masks) {
      // Highest bit first: ascending positions.
      while (m != 0) {
        const auto p = static_cast<std::size_t>(std::countl_zero(m));
        out.push_back(pool_[p]);
        m &= ~bit(p);
      }
    }
  }

  // Whether this selection (cards of the pool, len(lead) of them) is one of the combinations.
  bool matches(const Cards& selection) {
    if (!fast_) {
      const Cards blocks = all();
      Cards want = selection;
      std::sort(want.begin(), want.end());
      for (std::size_t b = 0; b + k_ <= blocks.size(); b += k_) {
        Cards block(blocks.begin() + static_cast<std::ptrdiff_t>(b),
                    blocks.begin() + static_cast<std::ptrdiff_t>(b + k_));
        std::sort(block.begin(), block.end());
        if (block == want) return true;
      }
      return false;
    }
    // The selection in pool order, as the combination of its positions would list it.
    Counts left = count_of(selection);
    Cards ordered;
    ordered.reserve(selection.size());
    for (Card c : pool_) {
      if (left[c.ordinal()] > 0) {
        --left[c.ordinal()];
        ordered.push_back(c);
      }
    }
    if (ordered.size() != selection.size()) return false;
    return is_exact_pattern_match(lead_.pattern, lead_cards_, ordered, trump_suit_, trump_rank_);
  }

 private:
  static constexpr std::uint8_t NO_SECOND = 255;
  static constexpr std::uint8_t NO_SLOT = 255;
  using FreeList = detail::SmallVector<std::size_t, DISTINCT_CARDS>;
  using Masks = InlineList<std::uint64_t, 64>;
  struct Distinct {
    Card card;
    std::uint8_t first;
    std::uint8_t second;
  };

  static std::uint64_t bit(std::size_t p) { return std::uint64_t{1} << (63 - p); }

  // Calls visit(set) for each set of pool pairs (bit i = i-th pool pair) that some matching
  // combination holds whole, with room for the singles it needs; visit returns false to stop.
  template <class Visit>
  void for_each_matching_pair_set(Visit visit) {
    if (!fast_) {
      // Exotic pools (three copies of a card, huge pools) take the plain enumeration.
      bool found = false;
      naive([&](const std::vector<std::size_t>&) { found = true; });
      if (found) visit(0);
      return;
    }
    if (k_ > pool_.size() || !runs_can_answer()) return;
    const std::size_t npairs = pair_distinct_.size();
    const std::size_t distinct = distinct_.size();
    std::size_t min_pairs = k_ > distinct ? k_ - distinct : 0;
    if (is_flush_pattern(lead_.pattern) && lead_.pattern != PATTERN_FLUSH_SINGLES_ONLY) {
      min_pairs = std::max(min_pairs, lead_.pair_count);
    }
    const std::size_t max_pairs = std::min(k_ / 2, npairs);
    for (std::size_t s = min_pairs; s <= max_pairs; ++s) {
      const std::size_t t = k_ - 2 * s;
      if (distinct - s < t) continue;
      // Gosper's walk over the sets of s pairs.
      std::uint64_t set = s == 0 ? 0 : (std::uint64_t{1} << s) - 1;
      const std::uint64_t limit = std::uint64_t{1} << npairs;
      while (set < limit) {
        if (judge(set, s, t) && !visit(set)) return;
        if (set == 0) break;
        const std::uint64_t low = set & (0 - set);
        const std::uint64_t ripple = set + low;
        set = (((ripple ^ set) >> 2) / low) | ripple;
      }
    }
  }

  // A throw with tractors is matched only by a selection whose tractors answer them, and a
  // tractor steps down one strength a pair within one suit: so each tractor of a selection lies
  // within one run of following strengths among the pool's pairs. When the runs cannot hold the
  // throw's tractors, no pair set can match and the search is spared.
  bool runs_can_answer() const {
    if (!is_flush_pattern(lead_.pattern) || lead_.tractor_lengths.empty()) return true;
    return strength_runs_hold(lead_.tractor_lengths.span());
  }

  // Whether the runs of following strengths (per suit) among the pool's pairs can hold tractors
  // of the `wanted` lengths: the longest wanted needs a run of that many strengths, and all of
  // them fit into the runs' pairs (copies of one strength counted apart).
  bool strength_runs_hold(std::span<const int> wanted) const {
    detail::SmallVector<int, 32> keys;
    for (std::size_t i = 0; i < pair_values_.size(); ++i) {
      keys.push_back(pair_suits_[i] * 1024 + pair_values_[i]);
    }
    std::sort(keys.begin(), keys.end());
    detail::Lengths pairs_of_runs;
    int longest = 0;
    int strengths = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i > 0 && keys[i] == keys[i - 1]) {
        ++*(pairs_of_runs.end() - 1);
        continue;
      }
      if (i > 0 && keys[i] == keys[i - 1] + 1) {
        ++strengths;
        ++*(pairs_of_runs.end() - 1);
      } else {
        strengths = 1;
        pairs_of_runs.push_back(1);
      }
      longest = std::max(longest, strengths);
    }
    if (*std::max_element(wanted.begin(), wanted.end()) > longest) return false;
    return detail::tractor_lengths_answer(wanted, pairs_of_runs.span());
  }

  bool judge(std::uint64_t set, std::size_t s, std::size_t t) const {
    if (k_ == 1) return detail::shape_matches(lead_, PATTERN_SINGLE, 0, {});
    detail::SmallVector<int, DISTINCT_CARDS> values;
    detail::SmallVector<std::uint8_t, DISTINCT_CARDS> suits;
    for (std::size_t i = 0; i < pair_distinct_.size(); ++i) {
      if (set & (std::uint64_t{1} << i)) {
        values.push_back(pair_values_[i]);
        suits.push_back(pair_suits_[i]);
      }
    }
    detail::Runs runs;
    detail::chain_tractors(values.data(), suits.data(), values.size(), runs);
    detail::Lengths lengths;
    std::size_t entries = 0;
    for (const auto& r : runs) {
      lengths.push_back(r.length);
      entries += r.length;
    }
    const std::string_view name = detail::flush_shape_name(t > 0, s, runs.size(), entries);
    return detail::shape_matches(lead_, name, s, lengths.span());
  }

  // Adds every combination that holds exactly the pairs of `set` whole: the remaining t slots
  // take distinct other cards once each, either copy of a card held twice.
  void add_single_choices(std::uint64_t set, Masks& masks) const {
    std::uint64_t base = 0;
    std::array<bool, DISTINCT_CARDS> taken{};
    std::size_t s = 0;
    for (std::size_t i = 0; i < pair_distinct_.size(); ++i) {
      if (set & (std::uint64_t{1} << i)) {
        const Distinct& d = distinct_[pair_distinct_[i]];
        base |= bit(d.first) | bit(d.second);
        taken[pair_distinct_[i]] = true;
        ++s;
      }
    }
    const std::size_t t = k_ - 2 * s;
    FreeList free;
    for (std::size_t d = 0; d < distinct_.size(); ++d) {
      if (!taken[d]) free.push_back(d);
    }
    add_singles(free, 0, t, base, masks);
  }

  void add_singles(const FreeList& free, std::size_t from, std::size_t t, std::uint64_t mask,
                   Masks& masks) const {
    if (t == 0) {
      masks.push_back(mask);
      return;
    }
    for (std::size_t i = from; i + t <= free.size(); ++i) {
      const Distinct& d = distinct_[free[i]];
      add_singles(free, i + 1, t - 1, mask | bit(d.first), masks);
      if (d.second != NO_SECOND) add_singles(free, i + 1, t - 1, mask | bit(d.second), masks);
    }
  }

  // Every combination of k positions in lexicographic order.
  template <class Visit>
  void naive_all(Visit visit) const {
    const std::size_t n = pool_.size();
    if (k_ > n) return;
    std::vector<std::size_t> pos(k_);
    for (std::size_t i = 0; i < k_; ++i) pos[i] = i;
    for (;;) {
      visit(pos);
      std::size_t i = k_;
      while (i > 0 && pos[i - 1] == n - k_ + (i - 1)) --i;
      if (i == 0) return;
      ++pos[i - 1];
      for (std::size_t j = i; j < k_; ++j) pos[j] = pos[j - 1] + 1;
    }
  }

  template <class Visit>
  void naive(Visit visit) const {
    Cards combo(k_);
    naive_all([&](const std::vector<std::size_t>& pos) {
      for (std::size_t i = 0; i < k_; ++i) combo[i] = pool_[pos[i]];
      if (is_exact_pattern_match(lead_.pattern, lead_cards_, combo, trump_suit_, trump_rank_)) {
        visit(pos);
      }
    });
  }

  std::span<const Card> pool_;
  const Cards& lead_cards_;
  const detail::LeadShape& lead_;
  TrumpSuit trump_suit_;
  TrumpRank trump_rank_;
  std::size_t k_;
  bool fast_ = false;
  // A fast pool holds at most 64 cards, so at most 32 pairs.
  detail::SmallVector<Distinct, DISTINCT_CARDS> distinct_;
  detail::SmallVector<std::size_t, 32> pair_distinct_;
  detail::SmallVector<int, 32> pair_values_;
  detail::SmallVector<std::uint8_t, 32> pair_suits_;
};

}  // namespace rulewright::detail
