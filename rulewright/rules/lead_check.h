// Whether a selection may be led, and whether a throw stands against the other three hands.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/trump.h>

#include <string_view>
#include <vector>

namespace rulewright {

// False exactly when the pattern name is "invalid" or "junk".
bool is_valid_lead(const Cards& cards, TrumpSuit trump_suit, TrumpRank trump_rank);

inline constexpr std::string_view FLUSH_SUCCESS = "success";
inline constexpr std::string_view FLUSH_FAIL_SINGLE = "fail_single";
inline constexpr std::string_view FLUSH_FAIL_PAIR = "fail_pair";
inline constexpr std::string_view FLUSH_FAIL_TRACTOR = "fail_tractor";

struct FlushCheck {
  Cards cards;               // the led cards, or the part of the throw that must be played
  std::string_view message;  // one of the FLUSH_* texts
};

// Checks a throw's weakest single, then weakest separate pair, then shortest weakest tractor
// against the cards of the lead suit in every other hand (seat order, partner included).
// flush_pattern must be detect_pattern of lead_cards; throws RulesError when it names a part
// the throw lacks, when lead_cards is empty, or when a needed hand is missing.
FlushCheck is_valid_flush_lead(std::string_view flush_pattern, const Cards& lead_cards,
                               int player_id, const std::vector<Cards>& hands, TrumpSuit trump_suit,
                               TrumpRank trump_rank);

}  // namespace rulewright
