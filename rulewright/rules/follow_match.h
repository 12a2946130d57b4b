// What the rules require of a follow: the follow match of a hand against the lead, and the
// check of one chosen follow that gives the same verdict without listing every combination.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/trump.h>

#include <cstdint>
#include <string>

namespace rulewright {

class HandGroups;

// "enough" / "shorter" / no value (the hand holds no card of the led effective suit).
enum class MatchedSuit : std::uint8_t { none, enough, shorter };

// The log form: 'enough', 'shorter' or None.
void append_repr(std::string& out, MatchedSuit matched_suit);

struct FollowMatch {
  MatchedSuit matched_suit = MatchedSuit::none;
  // With "shorter": the number of led-suit cards held (>= 1). Otherwise 1 (true) when some
  // allowed selection has the lead's exact pattern, else 0 (false).
  int matched_pattern = 0;
  // With "enough"/true: the matching combinations, one block of len(lead) cards after another.
  // With "shorter": the filler pool, then all led-suit cards of the hand (the last
  // matched_pattern cards must be played). Otherwise as the rules list it.
  Cards candidate;

  bool matched() const { return matched_suit != MatchedSuit::shorter && matched_pattern != 0; }
};

// The log form: ('enough', True, [...]) with True/False, or the count for "shorter".
void append_repr(std::string& out, const FollowMatch& match);

// The follow match of `hand` against `lead_cards` (at least one card; throws RulesError if
// empty). Every matching combination is listed, in lexicographic order of hand positions.
FollowMatch find_matching_pattern(const Cards& hand, const Cards& lead_cards, TrumpSuit trump_suit,
                                  TrumpRank trump_rank);

namespace detail {
struct LeadShape;
// The same with the lead's shape worked out already (`lead` is lead_shape(lead_cards)).
FollowMatch find_matching_pattern(const Cards& hand, const Cards& lead_cards, const LeadShape& lead,
                                  TrumpSuit trump_suit, TrumpRank trump_rank);
// The same into `out`, whose candidate list's storage it reuses; with `groups` (the groups of
// `hand`, kept in display order) the suits are read from them.
void find_matching_pattern(const Cards& hand, const Cards& lead_cards, const LeadShape& lead,
                           TrumpSuit trump_suit, TrumpRank trump_rank, FollowMatch& out,
                           const HandGroups* groups = nullptr);
}  // namespace detail

// Whether some selection allowed to follow has the lead's exact pattern (the true/false of
// find_matching_pattern for "enough" and for a void hand), without listing them.
bool has_exact_follow(const Cards& hand, const Cards& lead_cards, TrumpSuit trump_suit,
                      TrumpRank trump_rank);

// The verdict on one chosen follow, the same as judging it by find_matching_pattern's result:
// len(lead) cards, all from the hand (card for card), and
//  - "enough", true: one of the matching combinations (as a multiset of cards);
//  - "enough", false: only cards of the led effective suit;
//  - "shorter": every led-suit card of the hand among them;
//  - void in the led suit: any cards.
// The order of `selection` does not matter.
bool is_valid_follow(const Cards& hand, const Cards& lead_cards, const Cards& selection,
                     TrumpSuit trump_suit, TrumpRank trump_rank);

// is_valid_follow's verdict, and whether the hand holds at least len(lead) cards of the led
// suit and some of them answer the lead's exact pattern (has_exact_follow for such a hand),
// from one search: the play check asks both of a throw follow.
struct FollowJudgement {
  bool valid = false;
  bool exact_follow_held = false;
};
FollowJudgement judge_follow(const Cards& hand, const Cards& lead_cards, const Cards& selection,
                             TrumpSuit trump_suit, TrumpRank trump_rank);

}  // namespace rulewright
