/*
 * Pins how a play is split into pairs and tractors and which pattern name results. Pairs are found
 * first, neighbouring strengths among them are joined into tractors of two or three pairs, and the
 * name follows from what is left over as pairs or singles. Seven is the trump rank in nearly every
 * case, which takes the sevens out of their suits and puts them among the trumps.
 */
#include <rulewright/rules/pairs_tractors.h>

#include <rulewright/rules/errors.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace rulewright {
namespace {

using testsupport::cards;
using testsupport::notation;

std::string tractors_text(const std::vector<Tractor>& tractors) {
  std::string out;
  for (const auto& t : tractors) out += "[" + notation(t) + "]";
  return out;
}

struct PatternCase {
  const char* cards;
  // "BJ" and nullopt both leave the table without a trump suit: sevens and jokers are then the
  // trumps, and AH AH 7S 7S becomes junk because hearts are plain.
  TrumpSuit trump_suit;
  const char* pattern;
  const char* tractors;  // each tractor's pair cards in brackets
};

// 8C and 6C are neighbours since the seven has left clubs. Sevens outside the trump suit are equal
// in strength, so 7S 7S 7C 7C makes no tractor, yet each can serve in a different one, and the
// order in the play decides which joins 7H. A run of four pairs gives a tractor of three and a
// loose pair; five pairs split three and two.
TEST(DetectPattern, NamesEveryKindOfPlay) {
  const std::vector<PatternCase> table = {
      {"", "♥", "invalid", ""},
      {"AS", "♥", "single", ""},
      {"AS AS", "♥", "pairs", ""},
      {"AS AS AS", "♥", "pairs", ""},
      {"AS KH", "♥", "junk", ""},
      {"AS 7S", "♥", "junk", ""},
      {"AS AS KS KS", "♥", "tractor", "[AS KS]"},
      {"8C 8C 6C 6C", "♥", "tractor", "[8C 6C]"},
      {"AS AS KS KS QS QS", "♥", "tractor", "[AS KS QS]"},
      {"QS QS JS JS 10S 10S 9S 9S", "♥", "flush_pairs_tractors", "[QS JS 10S]"},
      {"AS AS KS KS QS QS JS JS 10S 10S", "♥", "flush_tractors_only", "[AS KS QS][JS 10S]"},
      {"AS AS KS KS QS QS JS JS 10S 10S 9S 9S", "♥", "flush_tractors_only",
       "[AS KS QS][JS 10S 9S]"},
      {"7S 7S 7C 7C", "♥", "flush_pairs_only", ""},
      {"7H 7H 7S 7S", "♥", "tractor", "[7H 7S]"},
      {"AH AH 7S 7S", "♥", "tractor", "[7S AH]"},
      {"7H 7H 7S 7S 7C 7C AH AH", "♥", "flush_tractors_only", "[7H 7S][7C AH]"},
      {"7H 7H 7C 7C 7S 7S AH AH", "♥", "flush_tractors_only", "[7H 7C][7S AH]"},
      {"RJ RJ BJ BJ", "♥", "tractor", "[RJ BJ]"},
      {"BJ BJ 7H 7H", "♥", "tractor", "[BJ 7H]"},
      {"BJ BJ 7S 7S", "BJ", "tractor", "[BJ 7S]"},
      {"7S 7S 7D 7D", "BJ", "flush_pairs_only", ""},
      {"AH AH 7S 7S", "BJ", "junk", ""},
      {"AS AS KS", "♥", "flush_singles_pairs", ""},
      {"AS KS", "♥", "flush_singles_only", ""},
      {"AS AS KS KS 2S", "♥", "flush_singles_tractors", "[AS KS]"},
      {"AS AS KS KS QS QS 9S 9S 2S", "♥", "flush_singles_pairs_tractors", "[AS KS QS]"},
      {"AS AS QS QS", "♥", "flush_pairs_only", ""},
      {"AS AS KS KS 9S 9S", "♥", "flush_pairs_tractors", "[AS KS]"},
      {"7S 7S 7D 7D", std::nullopt, "flush_pairs_only", ""},
  };
  for (const auto& c : table) {
    const Cards play = cards(c.cards);
    EXPECT_EQ(detect_pattern(play, c.trump_suit, "7"), c.pattern) << c.cards;
    EXPECT_EQ(tractors_text(get_pairs_tractors(play, c.trump_suit, "7").tractors), c.tractors)
        << c.cards;
  }
}

TEST(DetectPattern, APlainPairUnderAnUnknownTrumpRankIsAnError) {
  // A pair's strength is read, and a plain card has none without a trump rank.
  const TrumpRank unknown(std::nullopt);
  EXPECT_THROW(detect_pattern(cards("AS AS"), "♥", unknown), RulesError);
  EXPECT_THROW(detect_pattern(cards("AS AS KS"), "♥", unknown), RulesError);
  // With no pair in the play no strength is read, so the unknown rank does no harm.
  EXPECT_EQ(detect_pattern(cards("AS KS"), "♥", unknown), "flush_singles_only");
}

TEST(GetPairs, OneEntryPerPairInSortOrder) {
  const Cards hand = cards("2D 2D RJ 3S RJ KS KS AH");
  EXPECT_EQ(notation(get_pairs(hand, "♥", "7")), "RJ KS 2D");
  EXPECT_EQ(notation(get_pairs_duplicated(hand, "♥", "7")), "RJ RJ KS KS 2D 2D");
  // 7C and 7S tie in strength, so the pairs keep the order in which the cards came.
  EXPECT_EQ(notation(get_pairs(cards("AS 7C 7S 7C 7S"), "♥", "7")), "7C 7S");
  EXPECT_TRUE(get_pairs({}, "♥", "7").empty());
  const PairsTractors none = get_pairs_tractors({}, "♥", "7");
  EXPECT_TRUE(none.pairs.empty());
  EXPECT_TRUE(none.tractors.empty());
}

TEST(GetPairsTractors, ARunIsCutFromItsStrongestEnd) {
  // Seven pairs: three, three and a lone pair.
  const auto pt =
      get_pairs_tractors(cards("AS AS KS KS QS QS JS JS 10S 10S 9S 9S 8S 8S"), "♥", "7");
  // The run is cut at three pairs each time, so 8S is left without a partner and forms no tractor.
  // It still counts among the seven pairs, as do the pairs already used in tractors.
  EXPECT_EQ(tractors_text(pt.tractors), "[AS KS QS][JS 10S 9S]");
  EXPECT_EQ(pt.pairs.size(), 7u);
}

}  // namespace
}  // namespace rulewright
