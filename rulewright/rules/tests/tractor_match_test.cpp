#include <rulewright/rules/errors.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/pattern_shape.h>
#include <rulewright/rules/random.h>
#include <rulewright/rules/tractor_match.h>

#include <testsupport/cards/card_notation.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rulewright {
namespace {

using testsupport::cards;
using testsupport::notation;

std::vector<Cards> tractors(std::initializer_list<const char*> runs) {
  std::vector<Cards> out;
  for (const char* r : runs) out.push_back(cards(r));
  return out;
}

std::string ways_text(const std::vector<TractorWay>& ways) {
  std::string out;
  for (const auto& way : ways) {
    out += "{";
    for (const auto& piece : way) out += "[" + notation(piece) + "]";
    out += "}";
  }
  return out;
}

TEST(SplitTractorByLengths, ListsEveryWayInOrder) {
  struct Case {
    std::vector<Cards> tractors;
    std::vector<int> lengths;
    const char* ways;
  };
  const std::vector<Case> table = {
      {tractors({"KS QS"}), {}, "{}"},
      {{}, {}, "{}"},
      {tractors({"KS QS"}), {3}, ""},
      {tractors({"KS QS JS"}), {2}, "{[KS QS]}{[QS JS]}"},
      {tractors({"AS KS QS"}), {1, 2}, "{[AS][KS QS]}{[KS][AS QS]}{[QS][AS KS]}"},
      {tractors({"KS QS", "9S 8S"}), {2, 2}, "{[KS QS][9S 8S]}{[9S 8S][KS QS]}"},
      {tractors({"AS KS QS", "9S 8S"}),
       {2, 2},
       "{[AS KS][9S 8S]}{[KS QS][9S 8S]}{[9S 8S][AS KS]}{[9S 8S][KS QS]}"},
      {tractors({"AS KS QS"}), {2, 2}, ""},
  };
  for (const auto& c : table) {
    EXPECT_EQ(ways_text(split_tractor_by_lengths(c.tractors, c.lengths)), c.ways);
  }
  EXPECT_THROW(split_tractor_by_lengths(tractors({"KS QS"}), {-1}), RulesError);
}

TEST(FindTractorFollowResponse, TakesTheFirstWay) {
  EXPECT_TRUE(
      find_tractor_follow_response(tractors({"AH KH", "9H 8H"}), tractors({"AS KS QS"})).empty());
  EXPECT_EQ(ways_text({find_tractor_follow_response(tractors({"AH KH", "9H 8H"}),
                                                    tractors({"AS KS QS", "9S 8S"}))}),
            "{[AS KS][9S 8S]}");
  EXPECT_TRUE(find_tractor_follow_response({}, tractors({"AS KS"})).empty());
}

TEST(FindTractorFollowResponse, ItsAnswerDependsOnTheLengthsAlone) {
  // The exact match and the follow search judge tractors by their lengths only; the full walk
  // over the cards must agree on random runs.
  std::mt19937_64 rng(5);
  const Cards ranks = cards("AS KS QS JS 10S 9S 8S 6S 5S 4S 3S 2S");
  for (int round = 0; round < 2000; ++round) {
    auto make = [&](std::size_t count) {
      std::vector<Cards> runs;
      std::vector<int> lengths;
      std::size_t at = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const int len = 1 + static_cast<int>(draw_below(rng, 4));
        Cards run;
        for (int j = 0; j < len; ++j) run.push_back(ranks[at++ % ranks.size()]);
        runs.push_back(run);
        lengths.push_back(len);
      }
      return std::pair(runs, lengths);
    };
    const auto [lead, lead_lengths] = make(1 + draw_below(rng, 3));
    const auto [response, response_lengths] = make(draw_below(rng, 4));
    EXPECT_EQ(detail::tractor_lengths_answer(lead_lengths, response_lengths),
              !find_tractor_follow_response(lead, response).empty());
  }
}

struct MatchCase {
  const char* lead;
  const char* response;
  bool match;
};

TEST(IsExactPatternMatch, SameShapeInTheLedSuitOrTrumps) {
  // Trump suit ♥, trump rank 7.
  const std::vector<MatchCase> table = {
      {"AS AS", "3C 3C", false},  // a pair of another plain suit
      {"AS AS", "3H 3H", true},   // a pair of trumps
      {"AS AS", "3H 4H", false},  // two different trumps
      {"9S", "3S", true},         // strength is not compared
      {"9S", "3C", false},
      {"KS KS 9S 9S", "3H 3H 2H 2H", true},   // two pairs answered by a trump tractor
      {"AS AS KS KS", "QS QS 9S 9S", false},  // a tractor answered by two pairs
      {"AS AS KS", "QS QS JS", true},         // singles and pairs by the same
      {"AS AS KS 3S", "QS QS 9S 9S", true},   // ... by two pairs: as many pairs
      {"AS AS KS 3S", "QS QS JS JS", false},  // ... but a tractor is no throw
      {"AS AS KS 3S", "QS QS 8S 6S", true},
      {"AS AS KS", "QS JS 9S", false},  // ... by singles only
      {"AS AS KS 3S", "QS QS JS 9S", true},
      {"AS KS 3S", "QS QS JS", true},  // singles only: any three of the suit
      {"AS KS 3S", "QS JS", false},
      {"AS KS 3S", "QS JH 9S", false},  // partly trumps
      {"AS KS 3S", "QH JH 9H", true},
      {"AS AS QS QS", "KS KS JS JS", true},  // two pairs by two pairs
      {"AS AS QS QS", "KS KS QS QS", true},  // ... by a tractor
      {"AS AS QS QS", "KS KS JS 9S", false},
      // a tractor and a pair
      {"AS AS KS KS 9S 9S", "QS QS JS JS 3S 3S", true},
      {"AS AS KS KS 9S 9S", "QS QS JS JS 10S 10S", false},  // one tractor of three: not a throw
      {"AS AS KS KS 9S 9S", "QS QS 10S 10S 3S 3S", false},
      // two tractors
      {"AS AS KS KS 9S 9S 8S 8S", "QS QS JS JS 5S 5S 4S 4S", true},
      {"AS AS KS KS 9S 9S 8S 8S", "QS QS JS JS 10S 10S 4S 4S", false},
      // singles and tractors
      {"AS AS KS KS 3S", "QS QS JS JS 2S", true},
      {"AS AS KS KS 3S", "QS QS 9S 9S 2S", false},
      // singles, pairs and tractors
      {"AS AS KS KS 9S 9S 3S", "QS QS JS JS 5S 5S 2S", true},
      {"AS AS KS KS 9S 9S 3S", "QS QS JS JS 10S 10S 2S", true},  // a tractor of three answers
      {"AS AS KS KS 9S 9S 3S", "QS QS 10S 10S 5S 5S 2S", false},
      {"", "AS", false},
  };
  for (const auto& c : table) {
    const Cards lead = cards(c.lead);
    const Cards response = cards(c.response);
    EXPECT_EQ(is_exact_pattern_match(detect_pattern(lead, "♥", "7"), lead, response, "♥", "7"),
              c.match)
        << c.lead << " / " << c.response;
  }
  EXPECT_THROW(is_exact_pattern_match("invalid", {}, {}, "♥", "7"), RulesError);
}

}  // namespace
}  // namespace rulewright
