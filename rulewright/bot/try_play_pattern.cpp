#include <rulewright/bot/try_play_pattern.h>

#include <rulewright/bot/card_lists.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/small_vector.h>

#include <algorithm>
#include <array>
#include <vector>

namespace rulewright {

namespace {

bool holds_big_joker(const Cards& cards) { return cardlist::contains(cards, BIG_JOKER); }

// The big joker stays back while the whole candidate list is long (6 for tractors, 4 for pairs).
bool big_joker_stays_back(std::string_view pattern_type, std::size_t candidate_count) {
  return (pattern_type == PATTERN_TRACTOR && candidate_count >= 6) ||
         (pattern_type == PATTERN_PAIRS && candidate_count >= 4);
}

bool big_joker_held_back(std::string_view pattern_type, std::size_t candidate_count,
                         const Cards& combo) {
  return big_joker_stays_back(pattern_type, candidate_count) && holds_big_joker(combo);
}

bool one_effective_suit(const Cards& combo, TrumpSuit trump_suit, TrumpRank trump_rank) {
  for (Card c : combo) {
    if (get_card_suit(c, trump_suit, trump_rank) != get_card_suit(combo[0], trump_suit, trump_rank))
      return false;
  }
  return true;
}

// A card held twice among the candidates, at positions first < second.
struct PairAt {
  Card card;
  std::size_t first;
  std::size_t second;
  int value;
  std::uint8_t suit;
};

// The positions of a combination of pairs (three at most), ascending: what lexicographic order
// compares.
using Positions = detail::SmallVector<std::size_t, 6>;

bool earlier(const Positions& a, const Positions& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

Positions positions_of(std::initializer_list<const PairAt*> pairs) {
  Positions p;
  for (const PairAt* pair : pairs) {
    p.push_back(pair->first);
    p.push_back(pair->second);
  }
  // Insertion sort of at most six entries.
  for (std::size_t i = 1; i < p.size(); ++i) {
    for (std::size_t j = i; j > 0 && p[j] < p[j - 1]; --j) std::swap(p[j], p[j - 1]);
  }
  return p;
}

}  // namespace

std::optional<Cards> try_play_pattern_exhaustive(std::span<const Card> candidates,
                                                 std::string_view pattern_type,
                                                 TrumpSuit trump_suit, TrumpRank trump_rank) {
  const std::size_t n = candidates.size();
  for (std::size_t size : {6u, 4u, 2u}) {
    if (size > n) continue;
    std::vector<std::size_t> idx(size);
    for (std::size_t i = 0; i < size; ++i) idx[i] = i;
    Cards combo(size);
    for (;;) {
      for (std::size_t i = 0; i < size; ++i) combo[i] = candidates[idx[i]];
      if (detect_pattern(combo, trump_suit, trump_rank) == pattern_type &&
          !big_joker_held_back(pattern_type, n, combo) &&
          one_effective_suit(combo, trump_suit, trump_rank)) {
        return combo;
      }
      // Next combination in lexicographic order of positions.
      std::size_t i = size;
      while (i > 0 && idx[i - 1] == n - size + (i - 1)) --i;
      if (i == 0) break;
      ++idx[i - 1];
      for (std::size_t j = i; j < size; ++j) idx[j] = idx[j - 1] + 1;
    }
  }
  return std::nullopt;
}

std::optional<Cards> try_play_pattern(std::span<const Card> candidates,
                                      std::string_view pattern_type, TrumpSuit trump_suit,
                                      TrumpRank trump_rank) {
  Cards out;
  if (!try_play_pattern_into(candidates, pattern_type, trump_suit, trump_rank, out)) {
    return std::nullopt;
  }
  return out;
}

namespace {

// The candidates' pairs, found once for both searches of a lead.
struct CandidatePairs {
  detail::SmallVector<PairAt, DISTINCT_CARDS> pairs;  // one entry per distinct card at most
  // A card held more than twice: the pair rules below do not hold, the exhaustive search does.
  bool exotic = false;
};

CandidatePairs candidate_pairs(std::span<const Card> candidates, TrumpSuit trump_suit,
                               TrumpRank trump_rank) {
  CandidatePairs found;
  // Per card: the position of its first copy, or whether it is paired already. Until a third
  // copy turns up no card is held more than twice, so every position fits below the marks.
  constexpr std::uint8_t UNSEEN = 255;
  constexpr std::uint8_t PAIRED = 254;
  std::array<std::uint8_t, detail::CARD_SLOTS> seen_at;
  seen_at.fill(UNSEEN);
  const std::size_t n = candidates.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Card c = candidates[i];
    std::uint8_t& first = seen_at[detail::card_slot(c)];
    if (first == UNSEEN) {
      first = static_cast<std::uint8_t>(i);
      continue;
    }
    if (first == PAIRED) {
      found.exotic = true;
      return found;
    }
    found.pairs.push_back(PairAt{c, first, i, card_value(c, trump_suit, trump_rank),
                                 effective_suit_code(c, trump_suit, trump_rank)});
    first = PAIRED;
  }
  return found;
}

// With at most two copies of every card, a "pairs" combination is two equal cards and a
// "tractor" is two or three pairs of one effective suit whose strengths step down by one;
// no other combination of 6, 4 or 2 cards has these patterns.
bool pick_pairs(const CandidatePairs& found, std::size_t candidate_count, Cards& out) {
  const bool joker_back = big_joker_stays_back(PATTERN_PAIRS, candidate_count);
  const PairAt* best = nullptr;
  for (const PairAt& p : found.pairs) {
    if ((joker_back && p.card == BIG_JOKER) || (best && best->first < p.first)) continue;
    best = &p;
  }
  if (!best) return false;
  out.assign(2, best->card);
  return true;
}

bool pick_tractor(const CandidatePairs& found, std::span<const Card> candidates, Cards& out) {
  const auto& pairs = found.pairs;
  if (pairs.size() < 2) return false;
  auto steps_down = [](const PairAt& hi, const PairAt& lo) {
    return hi.suit == lo.suit && lo.value == hi.value - 1;
  };
  const bool joker_back = big_joker_stays_back(PATTERN_TRACTOR, candidates.size());
  std::optional<Positions> best;
  auto offer = [&](const Positions& p) {
    if (joker_back) {
      for (std::size_t at : p) {
        if (candidates[at] == BIG_JOKER) return;
      }
    }
    if (!best || earlier(p, *best)) best = p;
  };
  for (const PairAt& a : pairs) {
    for (const PairAt& b : pairs) {
      if (!steps_down(a, b)) continue;
      for (const PairAt& c : pairs) {
        if (steps_down(b, c)) offer(positions_of({&a, &b, &c}));
      }
    }
  }
  if (!best) {
    for (const PairAt& a : pairs) {
      for (const PairAt& b : pairs) {
        if (steps_down(a, b)) offer(positions_of({&a, &b}));
      }
    }
  }
  if (!best) return false;
  out.clear();
  for (std::size_t p : *best) out.push_back(candidates[p]);
  return true;
}

bool exhaustive_into(std::span<const Card> candidates, std::string_view pattern_type,
                     TrumpSuit trump_suit, TrumpRank trump_rank, Cards& out) {
  auto found = try_play_pattern_exhaustive(candidates, pattern_type, trump_suit, trump_rank);
  if (found) out = std::move(*found);
  return found.has_value();
}

}  // namespace

bool try_play_pattern_into(std::span<const Card> candidates, std::string_view pattern_type,
                           TrumpSuit trump_suit, TrumpRank trump_rank, Cards& out) {
  const bool tractor = pattern_type == PATTERN_TRACTOR;
  if (!tractor && pattern_type != PATTERN_PAIRS) {
    return exhaustive_into(candidates, pattern_type, trump_suit, trump_rank, out);
  }
  const CandidatePairs found = candidate_pairs(candidates, trump_suit, trump_rank);
  if (found.exotic) return exhaustive_into(candidates, pattern_type, trump_suit, trump_rank, out);
  return tractor ? pick_tractor(found, candidates, out) : pick_pairs(found, candidates.size(), out);
}

bool try_tractor_then_pairs(std::span<const Card> candidates, TrumpSuit trump_suit,
                            TrumpRank trump_rank, Cards& out) {
  const CandidatePairs found = candidate_pairs(candidates, trump_suit, trump_rank);
  if (found.exotic) {
    return exhaustive_into(candidates, PATTERN_TRACTOR, trump_suit, trump_rank, out) ||
           exhaustive_into(candidates, PATTERN_PAIRS, trump_suit, trump_rank, out);
  }
  return pick_tractor(found, candidates, out) || pick_pairs(found, candidates.size(), out);
}

}  // namespace rulewright
