/*
 * Checks which card sets may be led and whether a flush lead, several parts of one suit thrown
 * together, stands against the other three hands. Each table row is parsed from card notation,
 * named by detect_pattern and passed with that name to is_valid_flush_lead, which needs the two to
 * agree. Hearts and sevens are trumps throughout, so a 7S counts as a trump and not as a spade.
 */
#include <rulewright/rules/errors.h>
#include <rulewright/rules/lead_check.h>
#include <rulewright/rules/pairs_tractors.h>

#include <testsupport/cards/card_notation.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rulewright {
namespace {

using testsupport::cards;
using testsupport::notation;

TEST(IsValidLead, RefusesOnlyInvalidAndJunk) {
  for (auto [play, valid] :
       std::vector<std::pair<const char*, bool>>{{"AS", true},
                                                 {"AS AS", true},
                                                 {"AS AS KS KS", true},
                                                 {"AS KS", true},
                                                 {"AS AS KS KS 9S 9S 3S", true},
                                                 {"", false},
                                                 {"AS KH", false},
                                                 {"AS 7S", false}}) {
    // AS KH and AS 7S both fail because they mix a spade with a trump: KH is in the trump suit and
    // 7S has the trump rank. AS KS stays in one suit, so it passes here even though other hands
    // might beat it.
    EXPECT_EQ(is_valid_lead(cards(play), "♥", "7"), valid) << play;
  }
}

struct FlushCase {
  const char* name;
  const char* lead;
  std::vector<const char*> hands;  // seats 0 to 3; seat 0 throws
  // On success this is the whole lead; on failure it is just the beaten part. The text is compared
  // exactly, so card order matters: a beaten tractor comes back as its run written twice, such as
  // 5S 4S 5S 4S.
  const char* cards;
  const char* message;
};

TEST(IsValidFlushLead, TheWeakestPartMustStandAgainstEveryOtherHand) {
  // A part falls only to a strictly higher one of its own kind. For KS KS 9S 9S, a pair of tens
  // beats the nines, while AS QS leaves both pairs standing. Tractor length need not match: KS KS
  // QS QS beats the three-pair run from JS because its top is higher, whereas 8S 8S 6S 6S tops out
  // too low.
  const std::vector<FlushCase> table = {
      {"partner counts like an opponent", "AS KS 3S", {"", "2C", "4S", "9D"}, "3S", "fail_single"},
      {"trumps in other hands never count",
       "AS KS 3S",
       {"", "AH 7C", "BJ", "2H"},
       "AS KS 3S",
       "success"},
      {"a higher pair", "KS KS 9S 9S", {"", "10S 10S", "", ""}, "9S 9S", "fail_pair"},
      {"singles do not beat a pair",
       "KS KS 9S 9S",
       {"", "AS QS", "", ""},
       "KS KS 9S 9S",
       "success"},
      {"singles are judged first", "2S AS AS", {"", "", "", "5S"}, "2S", "fail_single"},
      {"a two-pair tractor with a higher top",
       "AS JS JS 10S 10S 9S 9S",
       {"", "", "KS KS QS QS", ""},
       "JS 10S 9S JS 10S 9S",
       "fail_tractor"},
      {"a lower tractor does not beat",
       "AS JS JS 10S 10S 9S 9S",
       {"", "8S 8S 6S 6S", "KS", ""},
       "AS JS JS 10S 10S 9S 9S",
       "success"},
      {"tractors-only never checks pairs",
       "QS QS JS JS 10S 10S 4S 4S 3S 3S",
       {"", "AS AS", "", ""},
       "QS QS JS JS 10S 10S 4S 4S 3S 3S",
       "success"},
      {"shortest tractor first",
       "AS AS KS KS QS QS 5S 5S 4S 4S",
       {"", "JS JS 10S 10S", "", ""},
       "5S 4S 5S 4S",
       "fail_tractor"},
      {"the same card of the other pack does not beat",
       "AS KS",
       {"", "KS", "", ""},
       "AS KS",
       "success"},
  };
  for (const auto& c : table) {
    std::vector<Cards> hands;
    for (const char* h : c.hands) hands.push_back(cards(h));
    const Cards lead = cards(c.lead);
    const FlushCheck got =
        is_valid_flush_lead(detect_pattern(lead, "♥", "7"), lead, 0, hands, "♥", "7");
    EXPECT_EQ(notation(got.cards), c.cards) << c.name;
    EXPECT_EQ(got.message, c.message) << c.name;
  }
}

TEST(IsValidFlushLead, LogsTheOtherHandsAndRefusesBrokenCalls) {
  testsupport::LogCapture log;
  // Seat 0 throws, so its AS must not be logged. Seat 1 has no spade and seat 3 is empty, and
  // neither leaves an empty list in the line, so seat 2's cards stand alone.
  const std::vector<Cards> hands = {cards("AS"), cards("2C"), cards("4S 9S"), cards("")};
  is_valid_flush_lead("flush_singles_only", cards("KS 3S"), 0, hands, "♥", "7");
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{
                "DEBUG Other players' cards of the same suit: [[('4', '♠'), ('9', '♠')]]"});
  // A name that does not fit the throw, an empty throw, a missing hand.
  EXPECT_THROW(is_valid_flush_lead("flush_singles_pairs", cards("AS KS"), 0, hands, "♥", "7"),
               RulesError);
  EXPECT_THROW(is_valid_flush_lead("flush_singles_only", {}, 0, hands, "♥", "7"), RulesError);
  // Two hands cover seats 0 and 1, leaving seats 2 and 3 with nothing to compare the throw
  // against.
  EXPECT_THROW(is_valid_flush_lead("flush_singles_only", cards("KS 3S"), 0,
                                   {cards("AS"), cards("2C")}, "♥", "7"),
               RulesError);
  // The thrower's own seat may be the missing one.
  EXPECT_NO_THROW(is_valid_flush_lead("flush_singles_only", cards("KS 3S"), 3,
                                      {cards(""), cards("2C"), cards("")}, "♥", "7"));
}

}  // namespace
}  // namespace rulewright
