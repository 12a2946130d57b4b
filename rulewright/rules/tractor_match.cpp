/*
 * Decides whether a follow answers a lead by shape, and lists the ways tractors can be cut to
 * wanted lengths. The card walk yields actual pieces, while the match uses an equivalent walk on
 * lengths alone. A match first compares size and effective suit, then the pattern names, and reads
 * pairs and tractors only when both plays are throws. Callers that judge many follows against one
 * lead can build its shape once with lead_shape and pass it to is_exact_match.
 */
#include <rulewright/rules/tractor_match.h>

#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/errors.h>
#include <rulewright/rules/pattern_shape.h>

namespace rulewright {

namespace {

using TractorList = std::vector<Cards>;

// A negative length would turn into a huge std::size_t in walk_ways and look like a tractor that
// is too short, giving no ways instead of an error. Zero passes.
void check_lengths(const std::vector<int>& lengths) {
  for (int len : lengths) {
    if (len < 0) throw RulesError("split_tractor_by_lengths: a length must not be negative");
  }
}

// Depth-first in the order the ways are listed; `visit` returns false to stop the walk.
template <class Visit>
bool walk_ways(const TractorList& tractors, const std::vector<int>& lengths, std::size_t next,
               TractorWay& way, Visit& visit) {
  // All lengths have their piece, so `way` is complete. With no lengths this happens at once,
  // which gives the one empty way.
  if (next == lengths.size()) return visit(way);
  const auto wanted = static_cast<std::size_t>(lengths[next]);
  for (std::size_t t = 0; t < tractors.size(); ++t) {
    const Cards& tractor = tractors[t];
    if (tractor.size() < wanted) continue;
    // A tractor used up whole is dropped from the list, so no empty tractor is passed on to the
    // later lengths.
    if (tractor.size() == wanted) {
      TractorList rest;
      rest.reserve(tractors.size() - 1);
      for (std::size_t u = 0; u < tractors.size(); ++u) {
        if (u != t) rest.push_back(tractors[u]);
      }
      way.push_back(tractor);
      const bool go_on = walk_ways(rest, lengths, next + 1, way, visit);
      way.pop_back();
      if (!go_on) return false;
      continue;
    }
    // Each start gives another way: a piece of 2 from KS QS JS is KS QS, then QS JS.
    for (std::size_t start = 0; start + wanted <= tractor.size(); ++start) {
      Cards piece(tractor.begin() + static_cast<std::ptrdiff_t>(start),
                  tractor.begin() + static_cast<std::ptrdiff_t>(start + wanted));
      // The cards before and after the piece become one tractor even when they no longer adjoin:
      // taking KS from AS KS QS leaves AS QS, which can still serve a length of 2.
      Cards left(tractor.begin(), tractor.begin() + static_cast<std::ptrdiff_t>(start));
      left.insert(left.end(), tractor.begin() + static_cast<std::ptrdiff_t>(start + wanted),
                  tractor.end());
      TractorList rest = tractors;
      rest[t] = std::move(left);  // never empty: the tractor was longer than the piece
      way.push_back(std::move(piece));
      const bool go_on = walk_ways(rest, lengths, next + 1, way, visit);
      way.pop_back();
      if (!go_on) return false;
    }
  }
  // Running out of tractors is a dead end for this branch only; the caller goes on with its next
  // choice. False is kept for a visitor that wants to stop.
  return true;
}

std::vector<int> lengths_of(const TractorList& tractors) {
  std::vector<int> lengths;
  lengths.reserve(tractors.size());
  for (const auto& t : tractors) lengths.push_back(static_cast<int>(t.size()));
  return lengths;
}

}  // namespace

std::vector<TractorWay> split_tractor_by_lengths(const std::vector<Cards>& response_tractors,
                                                 const std::vector<int>& lengths) {
  check_lengths(lengths);
  std::vector<TractorWay> ways;
  TractorWay way;
  // Returning true keeps the walk going until every way is stored.
  auto keep = [&](const TractorWay& w) {
    ways.push_back(w);
    return true;
  };
  walk_ways(response_tractors, lengths, 0, way, keep);
  return ways;
}

TractorWay find_tractor_follow_response(const std::vector<Cards>& lead_tractors,
                                        const std::vector<Cards>& candidate_tractors) {
  if (lead_tractors.empty()) return {};
  // The first way listed is the first the walk reaches, so the walk stops there.
  TractorWay first;
  TractorWay way;
  auto take_first = [&](const TractorWay& w) {
    // A copy is needed because `way` is emptied again as the recursion unwinds.
    first = w;
    return false;
  };
  walk_ways(candidate_tractors, lengths_of(lead_tractors), 0, way, take_first);
  return first;
}

namespace detail {

// Lengths are enough because the rest of a cut tractor stays joined, so the place of the cut does
// not matter. Taking the first fit is not enough, hence the backtracking: for want {2, 3} and have
// {3, 2}, cutting 2 from the 3 leaves nothing for the second length, but using the 2 whole works.
bool tractor_lengths_answer(std::span<const int> want, std::span<const int> have) {
  // Same walk as walk_ways, on lengths only; no play holds more than a few dozen tractors.
  struct Walk {
    std::span<const int> want;
    Lengths left;
    bool go(std::size_t next) {
      if (next == want.size()) return true;
      const int w = want[next];
      for (std::size_t t = 0; t < left.size(); ++t) {
        const int len = left[t];
        if (len < w) continue;
        left[t] = len - w;
        const bool ok = go(next + 1);
        // Restored before the next tractor is tried, since all levels of the recursion share
        // `left`.
        left[t] = len;
        if (ok) return true;
      }
      return false;
    }
  };
  if (want.empty()) return true;
  // Cheap refusal first: not enough pairs in all tractors together.
  int wanted = 0;
  int held = 0;
  for (int w : want) wanted += w;
  for (int h : have) held += h;
  // Enough in total does not settle it: want {2, 2} and have {3, 1} both sum to 4, yet the walk
  // finds no answer.
  if (held < wanted) return false;
  Walk walk{want, {}};
  for (int h : have) walk.left.push_back(h);
  return walk.go(0);
}

LeadShape lead_shape(const Cards& lead_cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  LeadShape shape;
  shape.pattern = detect_pattern(lead_cards, trump_suit, trump_rank);
  // For other patterns the pair count and lengths are not filled in; shape_matches reads them only
  // when both plays are throws.
  if (is_flush_pattern(shape.pattern)) {
    PairList list;
    pair_list(lead_cards, trump_suit, trump_rank, true, list);
    shape.pair_count = list.pairs.size();
    shape.tractor_lengths = list.tractor_lengths();
  }
  return shape;
}

// Compares shapes only: the caller must already have checked that both plays have the same size
// and that the response lies in one allowed suit. The pair count and lengths of the response
// matter only if both are throws.
bool shape_matches(const LeadShape& lead, std::string_view response_pattern,
                   std::size_t response_pairs, std::span<const int> response_tractor_lengths) {
  const std::string_view lp = lead.pattern;
  const std::string_view rp = response_pattern;
  // A throw of singles asks for no pairs, so a response that has some answers it too.
  if (lp == PATTERN_FLUSH_SINGLES_ONLY) return true;
  const bool lead_flush = is_flush_pattern(lp);
  const bool response_flush = is_flush_pattern(rp);
  auto tractors_answer = [&] {
    return tractor_lengths_answer(lead.tractor_lengths.span(), response_tractor_lengths);
  };
  if (lp == rp) {
    if (!lead_flush) return true;
    // Equal names can still hide fewer pairs, so the counts are compared before the tractors.
    if (response_pairs < lead.pair_count) return false;
    if (lead.tractor_lengths.empty()) return true;
    return tractors_answer();
  }
  // A throw of separate pairs is answered by one tractor, as AS AS QS QS by KS KS QS QS, although
  // a tractor is not itself a throw.
  if (lp == PATTERN_FLUSH_PAIRS_ONLY && rp == PATTERN_TRACTOR) return true;
  // From here on both plays are throws. This is why QS QS JS JS does not answer AS AS KS 3S.
  if (!lead_flush || !response_flush) return false;
  if (lp == PATTERN_FLUSH_PAIRS_TRACTORS && rp == PATTERN_FLUSH_TRACTORS_ONLY &&
      tractors_answer()) {
    return true;
  }
  if (lp == PATTERN_FLUSH_PAIRS_ONLY &&
      (rp == PATTERN_FLUSH_PAIRS_TRACTORS || rp == PATTERN_FLUSH_TRACTORS_ONLY)) {
    return true;
  }
  // The response may lack loose pairs or singles if its tractors can be cut to fit: a tractor of
  // three pairs plus a single answers a tractor of two, a pair and a single.
  if (lp == PATTERN_FLUSH_SINGLES_PAIRS_TRACTORS &&
      (rp == PATTERN_FLUSH_SINGLES_TRACTORS || rp == PATTERN_FLUSH_TRACTORS_ONLY ||
       rp == PATTERN_FLUSH_PAIRS_TRACTORS) &&
      response_pairs >= lead.pair_count && tractors_answer()) {
    return true;
  }
  // Tractors count here just as pairs, so their lengths are not compared.
  if (lp == PATTERN_FLUSH_SINGLES_PAIRS && rp != PATTERN_FLUSH_SINGLES_ONLY) {
    return response_pairs >= lead.pair_count;
  }
  return false;
}

}  // namespace detail

namespace {

// The exact match on a lead's pattern and effective suit; `lead_shape()` gives the lead's pair
// count and tractor lengths, read only when both plays are throws.
template <class LeadShapeOf>
bool exact_match(std::string_view lead_pattern, std::uint8_t lead_suit, const Cards& response_cards,
                 TrumpSuit trump_suit, TrumpRank trump_rank, LeadShapeOf lead_shape_of) {
  // front() needs a card: both callers refuse an empty lead and a response of another size before
  // they get here.
  const std::uint8_t suit = effective_suit_code(response_cards.front(), trump_suit, trump_rank);
  for (Card c : response_cards) {
    if (effective_suit_code(c, trump_suit, trump_rank) != suit) return false;
  }
  // A plain suit other than the led one fails here, before any pattern is named.
  if (suit != lead_suit && suit != EFFECTIVE_TRUMP) return false;
  if (lead_pattern == PATTERN_FLUSH_SINGLES_ONLY) return true;
  // One card against a single lead: the same names, no throw.
  if (response_cards.size() == 1 && lead_pattern == PATTERN_SINGLE) return true;
  // Two cards against a pair lead: a pair answers it, two singles do not. (The pair's strength
  // is read as the pattern naming reads it, so an unknown trump rank fails the same way.)
  if (response_cards.size() == 2 && lead_pattern == PATTERN_PAIRS) {
    if (response_cards[0] != response_cards[1]) return false;
    static_cast<void>(card_value(response_cards[0], trump_suit, trump_rank));
    return true;
  }
  const std::string_view response_pattern = detect_pattern(response_cards, trump_suit, trump_rank);
  // Pairs and tractors are read only where the match needs them (both names are throws, or the
  // same names).
  if (is_flush_pattern(lead_pattern) && is_flush_pattern(response_pattern)) {
    detail::PairList rpt;
    detail::pair_list(response_cards, trump_suit, trump_rank, true, rpt);
    return detail::shape_matches(lead_shape_of(), response_pattern, rpt.pairs.size(),
                                 rpt.tractor_lengths().span());
  }
  // The zero count and empty lengths are placeholders that are never read, because at least one
  // play is no throw.
  return detail::shape_matches(detail::LeadShape{lead_pattern, 0, {}}, response_pattern, 0, {});
}

}  // namespace

bool is_exact_pattern_match(std::string_view lead_pattern, const Cards& lead_cards,
                            const Cards& response_cards, TrumpSuit trump_suit,
                            TrumpRank trump_rank) {
  // The size test comes first, so a response without cards to a real lead is a plain false; only
  // two empty plays reach the throw.
  if (response_cards.size() != lead_cards.size()) return false;
  if (lead_cards.empty()) {
    throw RulesError("is_exact_pattern_match: the lead holds no card");
  }
  const std::uint8_t lead_suit = effective_suit_code(lead_cards.front(), trump_suit, trump_rank);
  // The lead's pair list is built inside the callback, so a follow that fails earlier never pays
  // for it. The pattern is taken as given and must be the one detect_pattern names for these
  // cards.
  return exact_match(lead_pattern, lead_suit, response_cards, trump_suit, trump_rank, [&] {
    detail::PairList lpt;
    detail::pair_list(lead_cards, trump_suit, trump_rank, true, lpt);
    return detail::LeadShape{lead_pattern, lpt.pairs.size(), lpt.tractor_lengths()};
  });
}

namespace detail {

bool is_exact_match(const LeadShape& lead, const Cards& lead_cards, const Cards& response_cards,
                    TrumpSuit trump_suit, TrumpRank trump_rank) {
  if (response_cards.size() != lead_cards.size()) return false;
  if (lead_cards.empty()) {
    throw RulesError("is_exact_pattern_match: the lead holds no card");
  }
  const std::uint8_t lead_suit = effective_suit_code(lead_cards.front(), trump_suit, trump_rank);
  // Returns a reference, so the stored shape is not copied for each follow.
  return exact_match(lead.pattern, lead_suit, response_cards, trump_suit, trump_rank,
                     [&]() -> const LeadShape& { return lead; });
}

}  // namespace detail

}  // namespace rulewright
