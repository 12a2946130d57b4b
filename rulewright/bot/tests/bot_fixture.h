// Small builders for the computer player's tests: a bot with a hand in notation, a trick of
// plays in notation.
#pragma once

#include <rulewright/bot/rule_based_bot.h>
#include <rulewright/rules/card_strength.h>
#include <testsupport/cards/card_notation.h>
#include <testsupport/log_capture.h>

#include <algorithm>
#include <string>

#include <string_view>
#include <utility>
#include <vector>

namespace rulewright::testing {

// Seat `seat` with `partners`, holding `hand` in display order under the trump.
inline RuleBasedBot make_bot(int seat, std::vector<int> partners, std::string_view hand,
                             TrumpSuit trump_suit = "♥", TrumpRank trump_rank = "7") {
  RuleBasedBot bot(seat, trump_suit, trump_rank);
  bot.partner_id = std::move(partners);
  bot.hand = sort_cards(testsupport::cards(hand), trump_suit, trump_rank);
  return bot;
}

inline Trick make_trick(std::initializer_list<std::pair<int, std::string_view>> plays) {
  Trick trick;
  for (const auto& [seat, cards] : plays) trick.emplace_back(seat, testsupport::cards(cards));
  return trick;
}

// Whether the capture holds exactly this line ("DEBUG message").
inline bool has_line(const testsupport::LogCapture& cap, const std::string& line) {
  const auto lines = cap.lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace rulewright::testing
