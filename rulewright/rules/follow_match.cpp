#include <rulewright/rules/follow_match.h>

#include <rulewright/rules/card_list.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/errors.h>
#include <rulewright/rules/hand_groups.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/pattern_shape.h>
#include <rulewright/rules/pool_search.h>
#include <rulewright/rules/tractor_match.h>

#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

namespace rulewright {

void append_repr(std::string& out, MatchedSuit matched_suit) {
  switch (matched_suit) {
    case MatchedSuit::enough:
      out.append("'enough'");
      break;
    case MatchedSuit::shorter:
      out.append("'shorter'");
      break;
    case MatchedSuit::none:
      out.append("None");
      break;
  }
}

void append_repr(std::string& out, const FollowMatch& match) {
  out.push_back('(');
  append_repr(out, match.matched_suit);
  out.append(", ");
  if (match.matched_suit == MatchedSuit::shorter) {
    out.append(std::to_string(match.matched_pattern));
  } else {
    out.append(match.matched_pattern ? "True" : "False");
  }
  out.append(", ");
  out.append(tarnlog::repr(match.candidate));
  out.push_back(')');
}

namespace {

using detail::count_of;
using detail::Counts;
using detail::PoolSearch;

// The answers to a pair lead from a pool that holds no card more than twice: each of its pairs,
// in the order of their first copies, which is the order the exact-pattern search lists them
// in. False, with `out` untouched, for a pool the search takes another way (a card held three
// times, more than 64 cards).
bool pool_pairs(std::span<const Card> pool, Cards& out) {
  if (pool.size() > 64) return false;
  std::array<std::uint8_t, detail::CARD_SLOTS> copies{};
  for (Card c : pool) {
    if (++copies[detail::card_slot(c)] > 2) return false;
  }
  out.clear();
  out.reserve(pool.size());
  for (Card c : pool) {
    std::uint8_t& n = copies[detail::card_slot(c)];
    if (n == 2) {
      out.push_back(c);
      out.push_back(c);
      n = 0;
    }
  }
  return true;
}

// Keeps the cards of `from` for which `drop` is false, in order.
template <class Drop>
void remove_if(CardList& from, Drop drop) {
  std::size_t kept = 0;
  for (Card c : from) {
    if (!drop(c)) from[kept++] = c;
  }
  from.truncate(kept);
}

void remove_equal(CardList& from, std::span<const Card> which) {
  remove_if(from, [&](Card c) { return std::find(which.begin(), which.end(), c) != which.end(); });
}

// The filler pool followed by the hand's cards of the led suit (`lead_suit`).
void filler_pool(const Cards& hand, std::span<const Card> same_suit_cards, std::uint8_t lead_suit,
                 std::size_t required_count, TrumpSuit trump_suit, TrumpRank trump_rank, Cards& out,
                 const HandGroups* groups) {
  const std::size_t num_needed = required_count - same_suit_cards.size();
  CardList remaining;
  if (groups) {
    // The led suit is one run of the hand, `same_suit_cards` itself.
    const std::span<const Card> all(hand);
    const auto begin = static_cast<std::size_t>(same_suit_cards.data() - all.data());
    remaining.append(all.first(begin));
    remaining.append(all.subspan(begin + same_suit_cards.size()));
  } else {
    remaining.append_if(
        hand, [&](Card c) { return effective_suit_code(c, trump_suit, trump_rank) != lead_suit; });
  }
  detail::PairList pt;
  detail::pair_list(remaining.span(), trump_suit, trump_rank, true, pt);
  for (const detail::Run& t : pt.runs) {
    if (remaining.size() > num_needed + 2 * std::size_t{t.length}) {
      remove_equal(remaining, pt.pairs.span().subspan(t.start, t.length));
    }
  }
  if (remaining.size() > num_needed + 5) remove_equal(remaining, pt.pairs.span());
  // Every card equal to a trump of the hand is a trump.
  if (remaining.size() > num_needed) {
    remove_if(remaining, [&](Card c) { return is_trump(c, trump_suit, trump_rank); });
  }
  refill(out, remaining.span());
  out.insert(out.end(), same_suit_cards.begin(), same_suit_cards.end());
}

// The hand's cards of the led effective suit; for a hand void in a plain led suit, its trumps
// (the pool a void hand is searched in). Nothing else is listed: the callers read no more.
struct Split {
  std::uint8_t lead_suit = 0;
  CardList same_suit_cards;
  CardList void_trump_cards;
};

Split split_hand(const Cards& hand, const Cards& lead_cards, TrumpSuit trump_suit,
                 TrumpRank trump_rank) {
  if (lead_cards.empty()) throw RulesError("the lead holds no card");
  Split s;
  s.lead_suit = effective_suit_code(lead_cards.front(), trump_suit, trump_rank);
  s.same_suit_cards.append_if(
      hand, [&](Card c) { return effective_suit_code(c, trump_suit, trump_rank) == s.lead_suit; });
  if (s.same_suit_cards.empty() && s.lead_suit != EFFECTIVE_TRUMP) {
    s.void_trump_cards.append_if(hand, [&](Card c) { return is_trump(c, trump_suit, trump_rank); });
  }
  return s;
}

}  // namespace

FollowMatch find_matching_pattern(const Cards& hand, const Cards& lead_cards, TrumpSuit trump_suit,
                                  TrumpRank trump_rank) {
  return detail::find_matching_pattern(hand, lead_cards,
                                       detail::lead_shape(lead_cards, trump_suit, trump_rank),
                                       trump_suit, trump_rank);
}

FollowMatch detail::find_matching_pattern(const Cards& hand, const Cards& lead_cards,
                                          const LeadShape& lead, TrumpSuit trump_suit,
                                          TrumpRank trump_rank) {
  FollowMatch match;
  find_matching_pattern(hand, lead_cards, lead, trump_suit, trump_rank, match);
  return match;
}

namespace {

// `out` becomes the cards of `hand` that `keep` accepts, in order, in its own storage.
template <class Keep>
void filter_into(Cards& out, const Cards& hand, Keep keep) {
  refill(out, hand);
  // Kept in place, through plain pointers: a card written through the list could alias its
  // own bounds.
  Card* const begin = out.data();
  Card* const end = begin + out.size();
  Card* kept = begin;
  for (const Card* c = begin; c != end; ++c) {
    const Card card = *c;
    *kept = card;
    kept += keep(card) ? 1 : 0;
  }
  out.erase(out.begin() + (kept - begin), out.end());
}

// The follow match of a one-card lead, the common trick, listed straight into the candidate
// list: each card of the led suit answers it alone, and a hand void in a plain led suit may
// trump with any trump. False for a trump lead to a hand without trumps (the filler case).
bool match_single_lead(const Cards& hand, Card lead_card, TrumpSuit trump_suit,
                       TrumpRank trump_rank, FollowMatch& out, const HandGroups* groups) {
  const detail::TrumpFacts& facts = detail::facts_under(trump_suit, trump_rank);
  auto suit_of = [&facts](Card c) { return facts[detail::card_slot(c)].suit; };
  const std::uint8_t lead_suit = suit_of(lead_card);
  Cards& candidate = out.candidate;
  if (groups) {
    // Room for the whole hand, as the filter takes: the list serves the seat's later plays.
    candidate.reserve(hand.size());
    const std::span<const Card> same = groups->suit(hand, lead_suit);
    refill(candidate, same);
  } else {
    filter_into(candidate, hand, [&](Card c) { return suit_of(c) == lead_suit; });
  }
  if (!candidate.empty()) {
    out.matched_suit = MatchedSuit::enough;
    out.matched_pattern = 1;
    return true;
  }
  if (lead_suit == EFFECTIVE_TRUMP) return false;
  out.matched_suit = MatchedSuit::none;
  if (groups) {
    // Trumps first, then the non-trumps: the hand as it stands; no trump at all says false.
    refill(candidate, hand);
    out.matched_pattern = groups->trumps(hand).empty() ? 0 : 1;
    return true;
  }
  filter_into(candidate, hand, [&](Card c) { return suit_of(c) == EFFECTIVE_TRUMP; });
  if (candidate.empty()) {
    refill(candidate, hand);
    out.matched_pattern = 0;
    return true;
  }
  // Then the hand's non-trumps.
  for (Card c : hand) {
    if (suit_of(c) != EFFECTIVE_TRUMP) candidate.push_back(c);
  }
  out.matched_pattern = 1;
  return true;
}

}  // namespace

void detail::find_matching_pattern(const Cards& hand, const Cards& lead_cards,
                                   const LeadShape& lead, TrumpSuit trump_suit,
                                   TrumpRank trump_rank, FollowMatch& out,
                                   const HandGroups* groups) {
  if (lead_cards.empty()) throw RulesError("the lead holds no card");
  TARN_LOG_DEBUG("Lead cards: {}, Pattern: {}, lead suit: {}", tarnlog::text(lead_cards),
                 lead.pattern, get_card_suit(lead_cards.front(), trump_suit, trump_rank));
  if (lead_cards.size() == 1 &&
      match_single_lead(hand, lead_cards.front(), trump_suit, trump_rank, out, groups)) {
    return;
  }
  // The led suit's cards and a void hand's trumps: runs of the hand with groups, else lists.
  Split split;
  std::span<const Card> same;
  std::span<const Card> void_trumps;
  if (groups) {
    split.lead_suit = effective_suit_code(lead_cards.front(), trump_suit, trump_rank);
    same = groups->suit(hand, split.lead_suit);
    if (same.empty() && split.lead_suit != EFFECTIVE_TRUMP) void_trumps = groups->trumps(hand);
  } else {
    split = split_hand(hand, lead_cards, trump_suit, trump_rank);
    same = split.same_suit_cards.span();
    void_trumps = split.void_trump_cards.span();
  }
  const std::size_t required_count = lead_cards.size();
  Cards& candidate = out.candidate;
  auto answer = [&](MatchedSuit matched_suit, int matched_pattern) {
    out.matched_suit = matched_suit;
    out.matched_pattern = matched_pattern;
  };
  // Lists the matching combinations in `candidate` (a one-card lead's are the pool itself);
  // false when there is none.
  auto search = [&](std::span<const Card> pool) {
    if (required_count == 1) {
      refill(candidate, pool);
    } else if (!(lead.pattern == PATTERN_PAIRS && pool_pairs(pool, candidate))) {
      PoolSearch(pool, lead_cards, lead, trump_suit, trump_rank).all(candidate);
    }
    return !candidate.empty();
  };
  auto filler = [&] {
    filler_pool(hand, same, split.lead_suit, required_count, trump_suit, trump_rank, candidate,
                groups);
  };
  if (split.lead_suit == EFFECTIVE_TRUMP) {
    // The led suit is trumps: `same` holds the hand's trumps.
    if (same.size() < required_count) {
      filler();
      if (same.empty()) return answer(MatchedSuit::none, 0);
      return answer(MatchedSuit::shorter, static_cast<int>(same.size()));
    }
    if (search(same)) return answer(MatchedSuit::enough, 1);
    refill(candidate, same);
    return answer(MatchedSuit::enough, 0);
  }
  if (same.empty()) {
    if (void_trumps.size() >= required_count && search(void_trumps)) {
      // Then the hand's non-trumps.
      if (groups) {
        const std::span<const Card> rest = groups->non_trumps(hand);
        candidate.insert(candidate.end(), rest.begin(), rest.end());
      } else {
        for (Card c : hand) {
          if (!is_trump(c, trump_suit, trump_rank)) candidate.push_back(c);
        }
      }
      return answer(MatchedSuit::none, 1);
    }
    refill(candidate, hand);
    return answer(MatchedSuit::none, 0);
  }
  if (same.size() < required_count) {
    filler();
    return answer(MatchedSuit::shorter, static_cast<int>(same.size()));
  }
  if (search(same)) return answer(MatchedSuit::enough, 1);
  refill(candidate, same);
  return answer(MatchedSuit::enough, 0);
}

bool has_exact_follow(const Cards& hand, const Cards& lead_cards, TrumpSuit trump_suit,
                      TrumpRank trump_rank) {
  const Split split = split_hand(hand, lead_cards, trump_suit, trump_rank);
  const detail::LeadShape lead = detail::lead_shape(lead_cards, trump_suit, trump_rank);
  const std::size_t k = lead_cards.size();
  // The pool the rules search: the led suit when the hand holds enough of it, trumps for a
  // void hand; a short hand has no exact follow.
  const CardList* pool = nullptr;
  if (split.lead_suit != EFFECTIVE_TRUMP && split.same_suit_cards.empty()) {
    pool = &split.void_trump_cards;
  } else if (split.same_suit_cards.size() >= k) {
    pool = &split.same_suit_cards;
  }
  if (pool == nullptr || pool->size() < k) return false;
  return PoolSearch(pool->span(), lead_cards, lead, trump_suit, trump_rank).any();
}

namespace {

// is_valid_follow, and with `want_exact` also has_exact_follow for a hand that holds enough of
// the led suit, from one search of the led-suit cards.
FollowJudgement judge(const Cards& hand, const Cards& lead_cards, const Cards& selection,
                      TrumpSuit trump_suit, TrumpRank trump_rank, bool want_exact) {
  const Split split = split_hand(hand, lead_cards, trump_suit, trump_rank);
  const std::size_t k = lead_cards.size();
  const CardList& same = split.same_suit_cards;
  FollowJudgement j;
  const bool enough = same.size() >= k;
  std::optional<detail::LeadShape> lead;
  std::optional<PoolSearch> search;
  std::optional<bool> any;
  auto search_any = [&] {
    if (!any) any = search->any();
    return *any;
  };
  if (enough) {
    lead = detail::lead_shape(lead_cards, trump_suit, trump_rank);
    search.emplace(same.span(), lead_cards, *lead, trump_suit, trump_rank);
  }
  j.valid = [&] {
    if (selection.size() != k) return false;
    const Counts in_hand = count_of(hand);
    const Counts chosen = count_of(selection);
    for (std::size_t o = 0; o < DISTINCT_CARDS; ++o) {
      if (chosen[o] > in_hand[o]) return false;
    }
    if (same.empty()) return true;  // void in the led suit (or no trump for a trump lead)
    if (!enough) {
      // Every card of the led suit must be played; every copy of a card of that suit is in
      // `same`.
      for (Card c : same) {
        if (chosen[c.ordinal()] < in_hand[c.ordinal()]) return false;
      }
      return true;
    }
    const bool all_of_suit = std::all_of(selection.begin(), selection.end(), [&](Card c) {
      return effective_suit_code(c, trump_suit, trump_rank) == split.lead_suit;
    });
    if (all_of_suit && search->matches(selection)) {
      // The selection is itself one of the combinations.
      any = true;
      return true;
    }
    if (search_any()) return false;
    return all_of_suit;
  }();
  if (want_exact && enough) j.exact_follow_held = search_any();
  return j;
}

}  // namespace

bool is_valid_follow(const Cards& hand, const Cards& lead_cards, const Cards& selection,
                     TrumpSuit trump_suit, TrumpRank trump_rank) {
  return judge(hand, lead_cards, selection, trump_suit, trump_rank, false).valid;
}

FollowJudgement judge_follow(const Cards& hand, const Cards& lead_cards, const Cards& selection,
                             TrumpSuit trump_suit, TrumpRank trump_rank) {
  return judge(hand, lead_cards, selection, trump_suit, trump_rank, true);
}

}  // namespace rulewright
