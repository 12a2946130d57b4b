#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/follow_match.h>
#include <rulewright/rules/lead_check.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/tractor_match.h>
#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>
#include <tarnwick/table/play_check.h>

#include <algorithm>

namespace tarnwick::table {

namespace {

using rulewright::Card;
using rulewright::Cards;
using rulewright::TrumpRank;
using rulewright::TrumpSuit;

constexpr std::string_view NO_CARD = "play_message_1";
constexpr std::string_view BAD_LEAD = "play_message_2";
constexpr std::string_view WRONG_COUNT = "play_message_3";
constexpr std::string_view WRONG_PATTERN = "play_message_4";
constexpr std::string_view WRONG_SUIT = "play_message_5";

PlayVerdict refuse(std::string_view message) {
  PlayVerdict v;
  v.message = message;
  return v;
}

PlayVerdict accept() {
  PlayVerdict v;
  v.accepted = true;
  return v;
}

// Every card of `xs` has an equal card in `ys` (copies not counted).
bool all_among(const Cards& xs, const Cards& ys) {
  return std::all_of(xs.begin(), xs.end(), [&ys](const Card& c) {
    return std::find(ys.begin(), ys.end(), c) != ys.end();
  });
}

std::string_view flush_message_of(std::string_view result) {
  if (result == rulewright::FLUSH_SUCCESS) return "flush_message_S";
  if (result == rulewright::FLUSH_FAIL_SINGLE) return "flush_message_1";
  if (result == rulewright::FLUSH_FAIL_PAIR) return "flush_message_2";
  if (result == rulewright::FLUSH_FAIL_TRACTOR) return "flush_message_3";
  return {};
}

PlayVerdict check_lead(const Cards& selected, const std::vector<Cards>& hands, int player_id,
                       TrumpSuit ts, TrumpRank tr) {
  if (!rulewright::is_valid_lead(selected, ts, tr)) return refuse(BAD_LEAD);
  const std::string_view pattern = rulewright::detect_pattern(selected, ts, tr);
  if (!rulewright::is_flush_pattern(pattern)) return accept();
  TARN_LOG_DEBUG("Detected pattern: {}", pattern);
  if (hands.size() < 4) {
    TARN_LOG_ERROR("A throw cannot be checked without the four hands; it is refused.");
    return refuse(BAD_LEAD);
  }
  const rulewright::FlushCheck check =
      rulewright::is_valid_flush_lead(pattern, selected, player_id, hands, ts, tr);
  TARN_LOG_DEBUG("Flush candidate: {}, Message: {}", tarnlog::repr(check.cards), check.message);
  PlayVerdict v = accept();
  v.is_throw = true;
  v.flush_message = flush_message_of(check.message);
  v.flush_failed = check.message != rulewright::FLUSH_SUCCESS;
  if (v.flush_failed) v.flush_failed_cards = check.cards;
  return v;
}

// Whether the selection holds a card outside the led suit while the hand holds at least as many
// cards of the led suit as the lead: then the suit is the fault to name, whichever check finds
// it first.
bool leaves_suit_it_can_follow(const Cards& hand, const Cards& lead_cards, const Cards& selected,
                               TrumpSuit ts, TrumpRank tr) {
  const std::string_view lead_suit = rulewright::get_card_suit(lead_cards.front(), ts, tr);
  if (rulewright::get_cards_of_suit(hand, lead_suit, ts, tr).size() < lead_cards.size())
    return false;
  return std::any_of(selected.begin(), selected.end(), [&](const Card& c) {
    return rulewright::get_card_suit(c, ts, tr) != lead_suit;
  });
}

// The refusal the rules give a follow they forbid: led-suit cards left in a hand short of the
// suit, else the pattern (named as the suit by check_follow where the suit is the fault).
std::string_view rules_refusal(const Cards& hand, const Cards& lead_cards, TrumpSuit ts,
                               TrumpRank tr) {
  const std::string_view lead_suit = rulewright::get_card_suit(lead_cards.front(), ts, tr);
  const Cards same = rulewright::get_cards_of_suit(hand, lead_suit, ts, tr);
  return same.size() < lead_cards.size() ? WRONG_SUIT : WRONG_PATTERN;
}

// The throw follow's own checks of the led suit's pairs and tractors; none: no refusal.
std::optional<std::string_view> throw_follow_refusal(const Cards& selected, const Cards& hand,
                                                     const Cards& lead_cards,
                                                     std::string_view lead_suit, TrumpSuit ts,
                                                     TrumpRank tr) {
  const std::size_t required = lead_cards.size();
  const rulewright::PairsTractors lead = rulewright::get_pairs_tractors(lead_cards, ts, tr);
  const Cards same = rulewright::get_cards_of_suit(hand, lead_suit, ts, tr);
  if (same.empty()) return std::nullopt;
  if (same.size() <= required) {
    if (!all_among(same, selected)) return WRONG_SUIT;
    return std::nullopt;
  }
  if (!all_among(selected, same)) return WRONG_SUIT;
  const rulewright::PairsTractors response = rulewright::get_pairs_tractors(same, ts, tr);
  if (!lead.tractors.empty()) {
    const rulewright::TractorWay way =
        rulewright::find_tractor_follow_response(lead.tractors, response.tractors);
    for (const Cards& piece : way)
      if (!all_among(piece, selected)) return WRONG_PATTERN;
  }
  if (response.pairs.size() <= lead.pairs.size()) {
    if (!all_among(response.pairs, selected)) return WRONG_PATTERN;
  } else if (rulewright::get_pairs(selected, ts, tr).size() < lead.pairs.size()) {
    return WRONG_PATTERN;
  }
  return std::nullopt;
}

// The checks of an ordinary follow against the follow match of the hand.
PlayVerdict match_follow(const Cards& selected, const Cards& hand, const Cards& lead_cards,
                         std::string_view lead_pattern, TrumpSuit ts, TrumpRank tr) {
  const std::size_t required = lead_cards.size();
  const rulewright::FollowMatch m = rulewright::find_matching_pattern(hand, lead_cards, ts, tr);
  TARN_LOG_DEBUG("matched_suit: {}, matched_pattern: {}, candidate: {}",
                 tarnlog::repr(m.matched_suit), m.matched_pattern, tarnlog::repr(m.candidate));
  switch (m.matched_suit) {
    case rulewright::MatchedSuit::enough: {
      if (m.matched_pattern != 0) {
        if (!rulewright::is_exact_pattern_match(lead_pattern, lead_cards, selected, ts, tr))
          return refuse(WRONG_PATTERN);
        if (!all_among(selected, m.candidate)) return refuse(WRONG_SUIT);
        return accept();
      }
      if (lead_pattern == rulewright::PATTERN_TRACTOR) {
        const Cards possible_pairs = rulewright::get_pairs(m.candidate, ts, tr);
        TARN_LOG_DEBUG("Possible pairs: {}, required count: {}", tarnlog::repr(possible_pairs),
                       required);
        if (2 * possible_pairs.size() >= required) {
          if (!all_among(selected, possible_pairs)) return refuse(WRONG_PATTERN);
          return accept();
        }
        if (!possible_pairs.empty()) {
          const Cards selected_pairs = rulewright::get_pairs(selected, ts, tr);
          if (selected_pairs.size() != possible_pairs.size()) return refuse(WRONG_PATTERN);
          Cards singles;
          for (const Card& c : selected)
            if (std::find(selected_pairs.begin(), selected_pairs.end(), c) == selected_pairs.end())
              singles.push_back(c);
          if (!all_among(singles, m.candidate)) return refuse(WRONG_SUIT);
          return accept();
        }
      }
      if (!all_among(selected, m.candidate)) return refuse(WRONG_SUIT);
      return accept();
    }
    case rulewright::MatchedSuit::shorter: {
      const auto count = static_cast<std::size_t>(m.matched_pattern);
      const Cards must(m.candidate.end() - static_cast<std::ptrdiff_t>(count), m.candidate.end());
      TARN_LOG_DEBUG("Must played cards: {}, selected: {}", tarnlog::repr(must),
                     tarnlog::repr(selected));
      if (all_among(must, selected) || all_among(selected, m.candidate)) return accept();
      return refuse(WRONG_SUIT);
    }
    case rulewright::MatchedSuit::none:
      break;
  }
  return accept();
}

// The follow's checks once the count is right, each refusal with the message of its own step.
PlayVerdict follow_verdict(const Cards& selected, const Cards& hand, const Cards& lead_cards,
                           std::string_view lead_pattern, std::string_view lead_suit, TrumpSuit ts,
                           TrumpRank tr) {
  if (rulewright::is_flush_pattern(lead_pattern)) {
    // A throw's follow match would list every combination: the rules judge this one selection.
    if (const auto refusal = throw_follow_refusal(selected, hand, lead_cards, lead_suit, ts, tr))
      return refuse(*refusal);
    // The follow match's own first test, from the same search as the rules' verdict: a hand
    // that can answer the throw's shape must.
    const rulewright::FollowJudgement judged =
        rulewright::judge_follow(hand, lead_cards, selected, ts, tr);
    if (judged.exact_follow_held &&
        !rulewright::is_exact_pattern_match(lead_pattern, lead_cards, selected, ts, tr))
      return refuse(WRONG_PATTERN);
    if (!judged.valid) return refuse(rules_refusal(hand, lead_cards, ts, tr));
    return accept();
  }
  const PlayVerdict verdict = match_follow(selected, hand, lead_cards, lead_pattern, ts, tr);
  if (!verdict.accepted) return verdict;
  // The rules' follow match has the last word.
  if (!rulewright::is_valid_follow(hand, lead_cards, selected, ts, tr))
    return refuse(rules_refusal(hand, lead_cards, ts, tr));
  return verdict;
}

PlayVerdict check_follow(const Cards& selected, const rulewright::Trick& trick, const Cards& hand,
                         TrumpSuit ts, TrumpRank tr) {
  const auto& [lead_player, lead_cards] = trick.front();
  if (lead_cards.empty()) return accept();
  const std::string_view lead_pattern = rulewright::detect_pattern(lead_cards, ts, tr);
  const std::string_view lead_suit = rulewright::get_card_suit(lead_cards.front(), ts, tr);
  TARN_LOG_DEBUG("Lead player: {}, lead cards: {}, lead suit: {}, lead pattern: {}", lead_player,
                 tarnlog::repr(lead_cards), lead_suit, lead_pattern);
  if (selected.size() != lead_cards.size()) return refuse(WRONG_COUNT);
  PlayVerdict verdict = follow_verdict(selected, hand, lead_cards, lead_pattern, lead_suit, ts, tr);
  // A card of another suit while the hand can follow suit is refused as such, even where a
  // pattern check meets it first: the user is told the rule the selection breaks.
  if (!verdict.accepted && verdict.message == WRONG_PATTERN &&
      leaves_suit_it_can_follow(hand, lead_cards, selected, ts, tr))
    verdict.message = WRONG_SUIT;
  return verdict;
}

}  // namespace

PlayVerdict check_play(const Cards& selected, const rulewright::Trick& trick, const Cards& hand,
                       const std::vector<Cards>& hands, int player_id, TrumpSuit trump_suit,
                       TrumpRank trump_rank) {
  TARN_LOG_DEBUG("Selected cards: {}", tarnlog::repr(selected));
  if (selected.empty()) return refuse(NO_CARD);
  if (trick.empty()) return check_lead(selected, hands, player_id, trump_suit, trump_rank);
  return check_follow(selected, trick, hand, trump_suit, trump_rank);
}

}  // namespace tarnwick::table
