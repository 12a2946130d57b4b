/*
 * Chooses the cards a seat plays to a trick, by leading when it is empty and following otherwise.
 * A follow gathers the facts of the trick once, then hands them to one branch picked by how well
 * the hand matches the lead. A lead with a flush pattern takes its own path before any matching.
 * Other follows pass one list along: the matcher fills it, a branch narrows it and finish_follow
 * corrects its length. The methods are const, so the hand still holds the chosen cards afterwards.
 */
#include <rulewright/bot/rule_based_bot.h>

#include <rulewright/bot/card_lists.h>
#include <rulewright/bot/try_play_pattern.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/pattern_shape.h>
#include <rulewright/rules/scoring.h>
#include <rulewright/rules/trick_winner.h>

#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

#include <string>

namespace rulewright {

using namespace cardlist;

namespace {

std::string matched_suit_text(MatchedSuit suit) {
  switch (suit) {
    case MatchedSuit::enough:
      return "enough";
    case MatchedSuit::shorter:
      return "shorter";
    case MatchedSuit::none:
      break;
  }
  return "None";
}

// A count with "shorter", else True or False.
std::string matched_pattern_text(const FollowMatch& match) {
  if (match.matched_suit == MatchedSuit::shorter) return std::to_string(match.matched_pattern);
  return match.matched_pattern != 0 ? "True" : "False";
}

}  // namespace

RuleBasedBot::RuleBasedBot(int player_id_, TrumpSuit trump_suit_, TrumpRank trump_rank_)
    : PlayerRecord(player_id_, trump_suit_, trump_rank_) {}

RuleBasedBot::RuleBasedBot(const PlayerRecord& record) : PlayerRecord(record) {}

bool RuleBasedBot::lead_strong_cards(const Cards& cards) const {
  return lead_strong_cards(cards, detect_pattern(cards, trump_suit, trump_rank));
}

// Reads cards[0] for pairs and singles, so those plays must not be empty. A pattern other than
// tractor, pairs or single counts as weak.
bool RuleBasedBot::lead_strong_cards(const Cards& cards, std::string_view pattern) const {
  const Judge judge{trump_suit, trump_rank};
  if (pattern == PATTERN_TRACTOR) return true;
  if (pattern == PATTERN_PAIRS) {
    int value = judge.value(cards[0]);
    for (Card c : cards) value = std::min(value, judge.value(c));
    // The weakest card decides, with one threshold on each side of 100: lowest values of 11 and
    // 111 pass, 10 and 110 fail. Singles below need one step more, so 111 is strong as a pair but
    // not alone.
    return value > 100 ? value >= 111 : value >= 11;
  }
  if (pattern == PATTERN_SINGLE) {
    const int value = judge.value(cards[0]);
    return value >= 112 || value == 12;
  }
  return false;
}

std::optional<Cards> RuleBasedBot::try_play_pattern(std::span<const Card> candidates,
                                                    std::string_view pattern_type) const {
  // The namespace is spelled out because the member of the same name would otherwise hide the free
  // function.
  return rulewright::try_play_pattern(candidates, pattern_type, trump_suit, trump_rank);
}

CardList RuleBasedBot::trumps_of_hand(const HandGroups* groups) const {
  if (groups) return CardList(groups->trumps(hand));
  const Judge judge{trump_suit, trump_rank};
  return filter(hand, [&](Card c) { return judge.trump(c); });
}

bool RuleBasedBot::holds_card(Card card, const HandGroups* groups) const {
  return groups ? groups->copies(card) != 0 : contains(hand, card);
}

// The result views either the hand or `storage`, so it must not outlive them or be used after the
// hand changes.
std::span<const Card> RuleBasedBot::non_trumps_of_hand(const HandGroups* groups,
                                                       CardList& storage) const {
  if (groups) return groups->non_trumps(hand);
  const Judge judge{trump_suit, trump_rank};
  storage = reject(hand, [&](Card c) { return judge.trump(c); });
  return storage.span();
}

// Looks at the non-trumps alone. A run among the pairs, an unpaired ace, or a pair of aces or
// kings is enough; an unpaired king is not.
bool RuleBasedBot::has_strong_next_lead(const HandGroups* groups) const {
  CardList storage;
  const CardSpan non_trumps = non_trumps_of_hand(groups, storage);
  detail::PairList pt;
  detail::pair_list(non_trumps, trump_suit, trump_rank, true, pt);
  const CardList singles = not_in(non_trumps, pt.pairs.span());
  bool strong = !pt.runs.empty();
  for (Card c : singles) {
    if (c.rank_index() == RANK_A) {
      strong = true;
      break;
    }
  }
  for (Card c : pt.pairs) {
    if (c.rank_index() == RANK_A || c.rank_index() == RANK_K) {
      strong = true;
      break;
    }
  }
  return strong;
}

bool RuleBasedBot::lets_trick_go(const FollowFacts& facts) const {
  // The cheap tests stand first, so the search through the hand runs only for a last player with
  // under 10 points in the trick: 5 points reach it, 10 do not.
  return facts.is_last_player && calculate_score(facts.trick) < 10 &&
         !has_strong_next_lead(facts.groups);
}

Cards RuleBasedBot::play(const Trick& trick) const {
  if (trick.empty()) return play(trick, TrickState(trump_suit, trump_rank));
  TrickState state(trump_suit, trump_rank);
  // Plays are added in trick order, since the state takes its lead and winner from them.
  for (const Play& p : trick) state.add(p.first, p.second);
  return play(trick, state);
}

Cards RuleBasedBot::play(const Trick& trick, const TrickState& state) const {
  Cards out;
  play(trick, state, out);
  return out;
}

void RuleBasedBot::play(const Trick& trick, const TrickState& state, Cards& out,
                        const HandGroups* groups) const {
  if (trick.empty()) {
    lead(out, groups);
    return;
  }

  const Play& lead_play = trick.front();
  // The facts refer to the trick and its lead cards without copying them, so the trick must stay
  // unchanged during the decision. Three plays already made mean this seat is last. The match and
  // partner fields start empty and are filled in below.
  FollowFacts facts{
      .trick = trick,
      .lead_player = lead_play.first,
      .lead_cards = lead_play.second,
      .lead_pattern = state.lead_pattern(),
      .lead_suit = effective_suit_code(lead_play.second.at(0), trump_suit, trump_rank),
      .required_count = lead_play.second.size(),
      .is_last_player = trick.size() == 3,
      .current_trick_winner = state.winner(),
      .match = {},
      .strong_lead = false,
      .partner_is_strong = false,
      .partner_is_lead = false,
      .current_winner_cards = {},
      .groups = groups};

  // Returns before matching, so follow_throw sees the match, partner flags and winning cards at
  // their starting values.
  if (is_flush_pattern(facts.lead_pattern)) {
    out = follow_throw(facts);
    return;
  }

  facts.match.candidate.swap(out);  // the match lists its candidates in out's storage
  detail::find_matching_pattern(hand, facts.lead_cards, state.lead_shape(), trump_suit, trump_rank,
                                facts.match, groups);
  TARN_LOG_DEBUG("Player {} matched suit: {}, pattern: {}, candidate: {}", player_id,
                 matched_suit_text(facts.match.matched_suit), matched_pattern_text(facts.match),
                 tarnlog::text(facts.match.candidate));
  // Strength is judged for a partner's lead only; after an opponent's lead strong_lead stays
  // false.
  if (is_partner(facts.lead_player)) {
    facts.partner_is_lead = true;
    facts.strong_lead = lead_strong_cards(facts.lead_cards, facts.lead_pattern);
  }
  for (const Play& p : trick) {
    if (p.first == facts.current_trick_winner) {
      facts.current_winner_cards = p.second;
      break;
    }
  }
  const bool partner_wins = is_partner(facts.current_trick_winner);
  // A winning partner counts as strong if the lead was a strong partner lead or nobody plays after
  // this seat. With a partner's single of value 11 winning, the third player gets false here and
  // the last player true.
  facts.partner_is_strong = (facts.strong_lead || facts.is_last_player) && partner_wins;
  if (partner_wins) {
    const Judge judge{trump_suit, trump_rank};
    // One joker, trump-rank card or ace among the winning cards is enough to make the partner
    // strong, even with seats still to play.
    for (Card c : facts.current_winner_cards) {
      if (c.is_joker() || judge.trump_rank_card(c) || c.rank_index() == RANK_A) {
        facts.partner_is_strong = true;
        break;
      }
    }
  }
  TARN_LOG_DEBUG("Player {} partner_is_strong: {}, current_winner: {}", player_id,
                 tarnlog::text(facts.partner_is_strong), facts.current_trick_winner);

  // The branches read only the counts of the match, not its list.
  Cards& candidate = out;
  // Brings the candidates back into the caller's list, which the branches then edit in place.
  candidate.swap(facts.match.candidate);
  // With no more candidates than cards needed there is nothing to choose between, so the branches
  // are skipped. An exact count is played as it stands, and a smaller one is topped up below.
  if (candidate.size() > facts.required_count) {
    switch (facts.match.matched_suit) {
      case MatchedSuit::enough:
        follow_enough(facts, candidate);
        break;
      case MatchedSuit::shorter:
        follow_short(facts, candidate);
        break;
      case MatchedSuit::none:
        if (facts.match.matched_pattern != 0) {
          follow_void_trump_match(facts, candidate);
        } else {
          follow_void_discard(facts, candidate);
        }
        break;
    }
  }
  if (candidate.size() != facts.required_count) finish_follow(candidate, facts.required_count);
}

void RuleBasedBot::finish_follow(Cards& candidate, std::size_t required_count) const {
  if (candidate.size() < required_count) {
    const std::size_t needed = required_count - candidate.size();
    // Chosen cards are taken out of the hand first, so the top-up cannot use them twice. The rest
    // runs from strongest to weakest, so its tail is the cheapest filler: 3 candidates for a lead
    // of 4 gain the one weakest other card, placed in front.
    const CardList rest = strongest_first(minus(hand, candidate), Judge{trump_suit, trump_rank});
    set_cards(candidate, concat(last_k(rest, needed), candidate));
  }
  // Tested again rather than as an else, because a hand with too few cards leaves the choice short
  // even after the top-up. A choice that is too long keeps its tail, so 5 candidates for 3 places
  // lose the first two.
  if (candidate.size() != required_count) {
    TARN_LOG_ERROR("Candidate cards length mismatch: expected {}, got {}", required_count,
                   candidate.size());
    keep_last_k(candidate, required_count);
  }
}

}  // namespace rulewright
