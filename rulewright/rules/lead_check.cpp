/*
 * Decides whether a selection may be led, and whether a throw holds up against the other three
 * hands. The throw is split into singles, pairs outside tractors and tractors, and the other hands
 * are narrowed to the lead's effective suit. The parts named in the pattern are then tried in that
 * order, weakest representative first. The first part that another hand beats ends the check and
 * becomes the cards to play; otherwise the whole lead is returned.
 */
#include <rulewright/rules/lead_check.h>

#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/errors.h>
#include <rulewright/rules/pairs_tractors.h>

#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

#include <algorithm>

namespace rulewright {

// Looks at the selection alone, so a throw passes on its shape; is_valid_flush_lead compares it
// with the other hands.
bool is_valid_lead(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  const std::string_view pattern = detect_pattern(cards, trump_suit, trump_rank);
  return pattern != PATTERN_INVALID && pattern != PATTERN_JUNK;
}

namespace {

bool in_tractors(const std::vector<Tractor>& tractors, Card c) {
  return std::any_of(tractors.begin(), tractors.end(),
                     [&](const Tractor& t) { return holds(t, c); });
}

// The first card of least strength (a stable "weakest first" order's head).
Card weakest(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  // The list must not be empty, as the end iterator would be dereferenced; callers check this
  // first.
  return *std::min_element(cards.begin(), cards.end(), [&](Card a, Card b) {
    return card_value(a, trump_suit, trump_rank) < card_value(b, trump_suit, trump_rank);
  });
}

int strongest_value(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank) {
  // An empty list gives 0.
  int best = 0;
  for (Card c : cards) best = std::max(best, card_value(c, trump_suit, trump_rank));
  return best;
}

}  // namespace

FlushCheck is_valid_flush_lead(std::string_view flush_pattern, const Cards& lead_cards,
                               int player_id, const std::vector<Cards>& hands, TrumpSuit trump_suit,
                               TrumpRank trump_rank) {
  if (lead_cards.empty()) throw RulesError("is_valid_flush_lead: the throw holds no card");
  const PairsTractors pt = get_pairs_tractors(lead_cards, trump_suit, trump_rank);
  Cards singles;
  for (Card c : lead_cards) {
    // pt.pairs has one entry per paired card, so both copies of a paired card are skipped here.
    if (!holds(pt.pairs, c)) singles.push_back(c);
  }
  Cards separate_pairs;
  for (Card c : pt.pairs) {
    // pt.pairs also includes the pairs inside tractors, which must be judged as part of their
    // tractor and not alone.
    if (!in_tractors(pt.tractors, c)) separate_pairs.push_back(c);
  }

  // The first card speaks for the whole lead, because detect_pattern names mixed effective suits
  // junk.
  const std::uint8_t lead_suit = effective_suit_code(lead_cards.front(), trump_suit, trump_rank);
  std::vector<Cards> others;
  for (int seat = 0; seat < 4; ++seat) {
    if (seat == player_id) continue;
    if (static_cast<std::size_t>(seat) >= hands.size()) {
      throw RulesError("is_valid_flush_lead: no hand for seat " + std::to_string(seat));
    }
    Cards same;
    for (Card c : hands[static_cast<std::size_t>(seat)]) {
      if (effective_suit_code(c, trump_suit, trump_rank) == lead_suit) same.push_back(c);
    }
    if (!same.empty()) others.push_back(std::move(same));
  }
  TARN_LOG_DEBUG("Other players' cards of the same suit: {}", tarnlog::text(others));

  // The plural matters: "single" and "tractor" match none of these searches and fall through to
  // success, while plain "pairs" does enter the pair check.
  if (flush_pattern.find("singles") != std::string_view::npos) {
    if (singles.empty()) throw RulesError("is_valid_flush_lead: the throw holds no single");
    const Card low = weakest(singles, trump_suit, trump_rank);
    const int low_value = card_value(low, trump_suit, trump_rank);
    for (const Cards& other : others) {
      // Strictly greater, so a card of equal strength does not defeat the single.
      if (strongest_value(other, trump_suit, trump_rank) > low_value) {
        return {{low}, FLUSH_FAIL_SINGLE};
      }
    }
  }
  if (flush_pattern.find("pairs") != std::string_view::npos) {
    if (separate_pairs.empty()) {
      throw RulesError("is_valid_flush_lead: the throw holds no pair outside its tractors");
    }
    const Card low = weakest(separate_pairs, trump_suit, trump_rank);
    const int low_value = card_value(low, trump_suit, trump_rank);
    for (const Cards& other : others) {
      // Pairs inside the other hand's tractors count too, since get_pairs lists them.
      const Cards other_pairs = get_pairs(other, trump_suit, trump_rank);
      if (!other_pairs.empty() &&
          strongest_value(other_pairs, trump_suit, trump_rank) > low_value) {
        return {{low, low}, FLUSH_FAIL_PAIR};
      }
    }
  }
  if (flush_pattern.find("tractors") != std::string_view::npos) {
    if (pt.tractors.empty()) throw RulesError("is_valid_flush_lead: the throw holds no tractor");
    // Shortest first, then the weakest top; the first such tractor in list order.
    const Tractor* chosen = &pt.tractors.front();
    // Length is compared before top strength: a two-pair tractor topped by 9 is chosen over a
    // three-pair one topped by 5.
    auto key = [&](const Tractor& t) {
      return std::pair(t.size(), card_value(t.front(), trump_suit, trump_rank));
    };
    for (const Tractor& t : pt.tractors) {
      if (key(t) < key(*chosen)) chosen = &t;
    }
    const int top = card_value(chosen->front(), trump_suit, trump_rank);
    for (const Cards& other : others) {
      for (const Tractor& t : get_pairs_tractors(other, trump_suit, trump_rank).tractors) {
        if (card_value(t.front(), trump_suit, trump_rank) > top) {
          // A tractor lists one card per pair, so it is appended to itself: A, B becomes A, B, A,
          // B.
          Cards cards = *chosen;
          cards.insert(cards.end(), chosen->begin(), chosen->end());
          return {cards, FLUSH_FAIL_TRACTOR};
        }
      }
    }
  }
  return {lead_cards, FLUSH_SUCCESS};
}

}  // namespace rulewright
