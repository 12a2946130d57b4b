#include <rulewright/selfplay/deck_file.h>

#include <rulewright/rules/deck.h>
#include <rulewright/rules/random.h>

#include <gtest/gtest.h>

#include <sstream>

namespace rulewright::selfplay {
namespace {

TEST(DeckFile, LineRoundTripsAShuffledDeck) {
  Cards deck = create_deck();
  std::mt19937_64 rng(7);
  shuffle_in_place(deck, rng);
  const std::string line = deck_line(deck);
  EXPECT_EQ(line.rfind("[[", 0), 0u);
  EXPECT_EQ(parse_deck_line(line), deck);
}

TEST(DeckFile, RefusesLinesThatAreNotTwoPacks) {
  Cards short_deck = create_deck();
  short_deck.pop_back();
  Cards tripled = create_deck();
  tripled.back() = tripled.front();
  for (const std::string& line :
       {std::string("not json"), std::string("{\"a\": 1}"), std::string("[[\"A\"]]"),
        std::string("[[\"A\", \"X\"]]"), deck_line(short_deck), deck_line(tripled)}) {
    EXPECT_THROW(parse_deck_line(line), DeckFileError) << line.substr(0, 40);
  }
}

TEST(DeckFile, ReadsOneDeckPerLineAndNamesTheBadLine) {
  const std::string good = deck_line(create_deck());
  std::istringstream two(good + "\n\n" + good + "\n");
  EXPECT_EQ(read_decks(two).size(), 2u);
  std::istringstream bad(good + "\n[]\n");
  try {
    read_decks(bad);
    FAIL() << "no error";
  } catch (const DeckFileError& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace rulewright::selfplay
