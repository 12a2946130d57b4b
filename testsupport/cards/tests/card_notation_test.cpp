/*
 * Checks reading, writing, blank handling and rejection of bad card texts.
 */
#include <testsupport/cards/card_notation.h>

#include <rulewright/rules/errors.h>

#include <gtest/gtest.h>

namespace testsupport {
namespace {

TEST(CardNotation, ReadsAndWritesTheShortForm) {
  const rulewright::Cards got = cards("AS KH 10D TD 2C BJ RJ");
  const rulewright::Cards want = {{"A", "♠"}, {"K", "♥"},   {"10", "♦"}, {"10", "♦"},
                                  {"2", "♣"}, {"BJ", "BJ"}, {"RJ", "RJ"}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(notation(got), "AS KH 10D 10D 2C BJ RJ");
  EXPECT_TRUE(cards("").empty());
  EXPECT_EQ(cards("  AS   KS ").size(), 2u);
  // In turn: unknown rank, unknown suit, too short, "0" taken as the suit, a two-letter rank, and
  // lower case, which the tables don't hold.
  for (const char* bad : {"1S", "AX", "S", "10", "BJJ", "ah"}) {
    EXPECT_THROW(card(bad), rulewright::InvalidCard) << bad;
  }
}

}  // namespace
}  // namespace testsupport
