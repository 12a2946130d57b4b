/*
 * Moves the bottom cards into a hand and chooses which cards go back. An ordinary burial protects
 * the first ten cards of the hand as it is ordered on entry, scores the rest by strength plus a
 * bonus for cards worth keeping, and buries the eight lowest. The sole caller's burial instead
 * collects the called suit from the whole hand and uses the scores only to fill up. In both cases
 * the kept cards are sorted again before they are returned.
 */
#include <rulewright/rules/bottom.h>

#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/errors.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/pattern_shape.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <span>

namespace rulewright {

namespace {

constexpr std::size_t PROTECTED_HEAD = 10;
constexpr std::size_t BOTTOM_SIZE = 8;
// Rank indexes of "5", "10", "K" and "A".
constexpr std::uint8_t RANK_INDEX_5 = 3;
constexpr std::uint8_t RANK_INDEX_10 = 8;
constexpr std::uint8_t RANK_INDEX_K = 11;
constexpr std::uint8_t RANK_INDEX_A = 12;

// What a card's burial bonus reads of the candidates: whether it is in a tractor or a pair.
enum class Standing : std::uint8_t { single, pair, tractor };
using Standings = std::array<Standing, DISTINCT_CARDS>;

// The standing is read before the rank, so a paired king adds 110 and not the 150 of a single one.
// A larger bonus makes a card less likely to be buried.
int burial_bonus(Card c, const Standings& standing) {
  switch (standing[c.ordinal()]) {
    case Standing::tractor:
      return 200;
    case Standing::pair:
      return 110;
    case Standing::single:
      break;
  }
  const std::uint8_t rank = c.rank_index();
  if (rank == RANK_INDEX_A || rank == RANK_INDEX_K) return 150;
  if (rank == RANK_INDEX_5 || rank == RANK_INDEX_10) return 5;
  return 0;
}

// discard_scores written into `scores` (room for every candidate).
void fill_discard_scores(std::span<const Card> candidates, TrumpSuit trump_suit,
                         TrumpRank trump_rank, int* scores) {
  detail::PairList pt;
  detail::pair_list(candidates, trump_suit, trump_rank, true, pt);
  Standings standing{};
  for (Card c : pt.pairs) standing[c.ordinal()] = Standing::pair;
  // Runs index into pt.pairs, and they are applied after the pairs so that tractor replaces pair.
  // A run with start 1 and length 2 marks pairs[1] and pairs[2]. Both copies of a card share one
  // entry, since the array goes by ordinal.
  for (const detail::Run& run : pt.runs) {
    for (std::size_t i = run.start; i < std::size_t{run.start} + run.length; ++i) {
      standing[pt.pairs[i].ordinal()] = Standing::tractor;
    }
  }
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    scores[i] =
        card_value(candidates[i], trump_suit, trump_rank) + burial_bonus(candidates[i], standing);
  }
}

// Positions 0..n-1 of candidates with these scores, lowest score first, ties in position
// order: each score with its position below it makes the keys distinct, so any sort of them
// is the stable sort. At most BURIAL_ON_STACK candidates.
constexpr std::size_t BURIAL_ON_STACK = 64;
void burial_order(const int* scores, std::size_t n, std::uint8_t* order) {
  std::uint32_t keyed[BURIAL_ON_STACK];
  for (std::size_t i = 0; i < n; ++i) {
    // A score of 155 at position 3 becomes 155 * 256 + 3 = 39683 and the same score at position 5
    // becomes 39685, so the earlier card stays first. The low byte gives the position back. Scores
    // must be non-negative and below 2^24 for the shift to keep their order.
    keyed[i] = static_cast<std::uint32_t>(scores[i]) << 8 | static_cast<std::uint32_t>(i);
  }
  std::sort(keyed, keyed + n);
  for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint8_t>(keyed[i] & 0xff);
}

// The candidates ordered by burial score, lowest first, ties in hand order.
Cards by_burial_score(const Cards& candidates, TrumpSuit trump_suit, TrumpRank trump_rank) {
  const std::vector<int> scores = discard_scores(candidates, trump_suit, trump_rank);
  Cards sorted;
  sorted.reserve(candidates.size());
  if (candidates.size() <= BURIAL_ON_STACK) {
    std::uint8_t order[BURIAL_ON_STACK];
    burial_order(scores.data(), candidates.size(), order);
    for (std::size_t i = 0; i < candidates.size(); ++i) sorted.push_back(candidates[order[i]]);
    return sorted;
  }
  // Longer lists do not fit the stack buffers; a stable sort of the positions gives the same
  // order, ties included.
  std::vector<std::size_t> order(candidates.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return scores[a] < scores[b]; });
  for (std::size_t i : order) sorted.push_back(candidates[i]);
  return sorted;
}

Cards take_first(const Cards& from, std::size_t n) {
  return Cards(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(std::min(n, from.size())));
}

// The sole caller buries the called suit first, then the called card itself.
Cards sole_caller_burial(const Cards& hand, const Cards& scored_candidates, Card called_card,
                         TrumpSuit trump_suit, TrumpRank trump_rank) {
  // Searches the whole hand, so the protected head gives no shelter here. Cards of the called rank
  // are left out, because the called card is added separately at the end.
  Cards same_suit_cards;
  for (Card c : hand) {
    if (c.suit_index() == called_card.suit_index() && c.rank_index() != called_card.rank_index()) {
      same_suit_cards.push_back(c);
    }
  }
  // `first` followed by the cards of `rest` that are not equal to one of `first`, up to seven.
  auto seven_of = [](const Cards& first, const Cards& rest) {
    Cards out = take_first(first, 7);
    for (Card c : rest) {
      if (out.size() >= 7) break;
      // Compares with `first` and not with `out`: the scored candidates can contain the suit cards
      // already taken, and those must not be listed twice. Two copies of a card absent from
      // `first` can both go in.
      if (!holds(first, c)) out.push_back(c);
    }
    return out;
  };
  Cards discarded;
  // With five cards of the suit, two more come from the lowest-scored candidates. With seven or
  // more, the burial stays within the suit and its pairs go first, cut off at seven cards if need
  // be.
  if (same_suit_cards.size() < 7) {
    discarded = seven_of(same_suit_cards, scored_candidates);
  } else {
    discarded =
        seven_of(get_pairs_duplicated(same_suit_cards, trump_suit, trump_rank), same_suit_cards);
  }
  // The eighth card. It is added without looking in the hand; discard_bottom finds out whether the
  // hand holds it.
  discarded.push_back(called_card);
  return discarded;
}

}  // namespace

std::vector<int> discard_scores(const Cards& bottom_candidates, TrumpSuit trump_suit,
                                TrumpRank trump_rank) {
  std::vector<int> scores(bottom_candidates.size());
  fill_discard_scores(bottom_candidates, trump_suit, trump_rank, scores.data());
  return scores;
}

std::pair<Cards, Cards> pickup_bottom(const Cards& current_hand, const Cards& bottom_cards,
                                      TrumpSuit trump_suit, TrumpRank trump_rank) {
  Cards hand;
  hand.reserve(current_hand.size() + bottom_cards.size());
  hand.assign(current_hand.begin(), current_hand.end());
  hand.insert(hand.end(), bottom_cards.begin(), bottom_cards.end());
  detail::sort_by_sort_key(hand.data(), hand.size(), trump_suit, trump_rank);
  return {std::move(hand), Cards{}};
}

std::pair<Cards, Cards> discard_bottom(const Cards& hand, TrumpSuit trump_suit,
                                       TrumpRank trump_rank, bool is_baguo,
                                       std::optional<std::string_view> called_suit) {
  if (is_baguo && !called_suit) {
    throw RulesError("called_suit must be provided when is_baguo is True");
  }
  // A hand of 33 splits into 10 protected and 23 scored cards: 8 are buried and 10 + 15 = 25 stay.
  // A hand of 12 buries only 2, and one of ten or fewer buries nothing.
  const std::size_t head = std::min(PROTECTED_HEAD, hand.size());
  const std::span<const Card> tail = std::span<const Card>(hand).subspan(head);
  if (!is_baguo && tail.size() <= BURIAL_ON_STACK) {
    // The ordinary burial of a hand-sized list, read in place: the lowest scores are buried,
    // the rest follow the protected head.
    int scores[BURIAL_ON_STACK];
    std::uint8_t order[BURIAL_ON_STACK];
    fill_discard_scores(tail, trump_suit, trump_rank, scores);
    burial_order(scores, tail.size(), order);
    const std::size_t buried = std::min(BOTTOM_SIZE, tail.size());
    Cards discarded(buried);
    for (std::size_t i = 0; i < buried; ++i) discarded[i] = tail[order[i]];
    Cards saved_hand(hand.size() - buried);
    std::copy(hand.begin(), hand.begin() + static_cast<std::ptrdiff_t>(head), saved_hand.begin());
    // Position `buried` of the order lands directly after the head, at index 10 for a full burial.
    // These cards arrive in score order, which is why the sort below is needed.
    for (std::size_t i = buried; i < tail.size(); ++i)
      saved_hand[head + i - buried] = tail[order[i]];
    detail::sort_by_sort_key(saved_hand.data(), saved_hand.size(), trump_suit, trump_rank);
    return {std::move(saved_hand), std::move(discarded)};
  }
  const Cards candidates(tail.begin(), tail.end());
  const Cards scored = by_burial_score(candidates, trump_suit, trump_rank);
  Cards saved_hand;
  Cards discarded;
  if (is_baguo) {
    // The code indexes RANKS on the next line, so an unknown rank has to be refused first.
    if (!trump_rank.is_known()) throw RulesError("trump_rank is not a rank of RANKS");
    const Card called_card(RANKS[trump_rank.code()], *called_suit);
    discarded = sole_caller_burial(hand, scored, called_card, trump_suit, trump_rank);
    saved_hand = hand;
    // Removes one copy for each buried card, so a duplicate in the hand stays unless it is listed
    // too. The work is done on a copy, and a refusal leaves the caller's hand as it was.
    for (Card c : discarded) {
      const auto it = std::find(saved_hand.begin(), saved_hand.end(), c);
      if (it == saved_hand.end()) {
        throw RulesError("discard_bottom: the hand does not hold the buried card " +
                         std::string(c.rank()) + std::string(c.suit()));
      }
      saved_hand.erase(it);
    }
  } else {
    // Reached by a tail of more than 64 cards, with the same split as the in-place burial above.
    discarded = take_first(scored, BOTTOM_SIZE);
    saved_hand.reserve(hand.size() - discarded.size());
    saved_hand.assign(hand.begin(), hand.begin() + static_cast<std::ptrdiff_t>(head));
    saved_hand.insert(saved_hand.end(),
                      scored.begin() + static_cast<std::ptrdiff_t>(discarded.size()), scored.end());
  }
  detail::sort_by_sort_key(saved_hand.data(), saved_hand.size(), trump_suit, trump_rank);
  return {std::move(saved_hand), std::move(discarded)};
}

}  // namespace rulewright
