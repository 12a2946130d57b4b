/*
 * Ranks the offered options by their value in ANTI_CALL_SUIT_VALUE and keeps those above the
 * standing call. A human gets all of these, while a computer player's hand is measured against
 * each in turn until one is strong enough.
 */
#include <rulewright/rules/anti_call.h>

#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/errors.h>

#include <algorithm>

namespace rulewright {

int anti_call_suit_value(std::string_view option) {
  for (const auto& [key, value] : ANTI_CALL_SUIT_VALUE) {
    if (key == option) return value;
  }
  throw RulesError("not an anti-call option: " + std::string(option));
}

AntiCallResult check_anti_call(const std::vector<std::string>& anti_suits, const Cards& hand,
                               std::optional<std::string_view> anti_called_trump, bool is_user) {
  AntiCallResult result;
  std::vector<std::string> candidates = anti_suits;
  if (candidates.size() > 1) {
    // Values are read (and unknown keys refused) before the sort.
    for (const auto& c : candidates) anti_call_suit_value(c);
    // The loop above has already looked up each key, so the comparator cannot throw in the middle
    // of the sort.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
      return anti_call_suit_value(a) < anti_call_suit_value(b);
    });
  }
  if (candidates.empty()) return result;
  const int standing = anti_called_trump ? anti_call_suit_value(*anti_called_trump) : 0;
  for (const auto& suit : candidates) {
    if (anti_call_suit_value(suit) <= standing) continue;
    if (is_user) {
      result.able_anti_call = true;
      result.anti_call_suits.push_back(suit);
      continue;
    }
    const bool joker = suit == JOKERS[0] || suit == JOKERS[1];
    // A joker option leaves no trump suit: only the jokers and the sevens would be trumps.
    const TrumpSuit potential_suit = joker ? TrumpSuit() : TrumpSuit(suit);
    const std::size_t potential_trump_cards =
        get_cards_of_suit(hand, TRUMP, potential_suit, LEAD_RANK).size();
    // Five potential trumps support a joker option but not a suit, which needs seven. Stopping at
    // the first match gives a computer player its cheapest supported option, and at most one.
    if ((joker && potential_trump_cards > 3) || potential_trump_cards > 6) {
      result.able_anti_call = true;
      result.anti_call_suits.push_back(suit);
      break;
    }
  }
  return result;
}

}  // namespace rulewright
