/*
 * Runs check_anti_call over a table of candidate options, hands and standing calls, then checks
 * which unknown options it refuses. The human is offered what outranks the standing call whatever
 * the hand holds, while the computer needs enough trumps to support an option.
 */
#include <rulewright/rules/anti_call.h>
#include <rulewright/rules/errors.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace rulewright {
namespace {

using testsupport::cards;

TEST(CheckAntiCall, OffersWhatOutranksTheStandingCall) {
  struct Case {
    const char* name;
    std::vector<std::string> candidates;
    const char* hand;
    // Empty when no call stands yet, so that nothing has to be outranked.
    std::optional<std::string_view> standing;
    bool is_user;
    bool able;
    std::vector<std::string> options;
  };
  // Over a standing ♥, the human's RJ, ♦, ♠ lose ♦ and come back lowest first as ♠, RJ. For the
  // computer, BJ 7S 7C AS KS QS JS makes seven trumps under ♠, which is enough; a 2D in place of
  // JS leaves six, which is not.
  const std::vector<Case> table = {
      {"the human gets every higher option", {"RJ", "♦", "♠"}, "", "♥", true, true, {"♠", "RJ"}},
      {"an equal value is skipped", {"♥"}, "", "♥", true, false, {}},
      {"nothing standing: every option outranks",
       {"♦", "BJ"},
       "",
       std::nullopt,
       true,
       true,
       {"♦", "BJ"}},
      {"a joker option with four potential trumps",
       {"BJ"},
       "BJ BJ 7S 7C 2D",
       "♥",
       false,
       true,
       {"BJ"}},
      {"a joker option with three", {"BJ"}, "BJ 7S 7C AS KS QS JS", "♥", false, false, {}},
      {"a suit with seven", {"♠"}, "BJ 7S 7C AS KS QS JS", "♥", false, true, {"♠"}},
      {"a suit with six", {"♠"}, "BJ 7S 7C AS KS QS 2D", "♥", false, false, {}},
      {"the computer takes the lowest it supports",
       {"♠", "♦"},
       "BJ 7S 7C AS KS QS JS AD KD QD JD",
       std::nullopt,
       false,
       true,
       {"♦"}},
      {"no candidates", {}, "RJ RJ BJ BJ", "♦", false, false, {}},
  };
  for (const auto& c : table) {
    const AntiCallResult r = check_anti_call(c.candidates, cards(c.hand), c.standing, c.is_user);
    EXPECT_EQ(r.able_anti_call, c.able) << c.name;
    EXPECT_EQ(r.anti_call_suits, c.options) << c.name;
  }
}

TEST(CheckAntiCall, RefusesUnknownOptions) {
  EXPECT_THROW(check_anti_call({"♠", "TRUMP"}, {}, std::nullopt, true), RulesError);
  EXPECT_THROW(check_anti_call({"X"}, {}, std::nullopt, true), RulesError);
  EXPECT_THROW(check_anti_call({"♠"}, {}, "X", true), RulesError);
  // With no candidates the unknown standing call does not throw; the answer is simply no.
  EXPECT_FALSE(check_anti_call({}, {}, "X", true).able_anti_call);
  EXPECT_EQ(anti_call_suit_value("RJ"), 6);
}

}  // namespace
}  // namespace rulewright
