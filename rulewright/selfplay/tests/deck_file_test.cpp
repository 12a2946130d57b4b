/*
 * Checks that decks survive the trip through their line form and that bad lines and files are
 * refused with the right message. Good lines are built with deck_line and create_deck, and most
 * bad ones are made by damaging such a deck or line.
 */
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
  // rfind from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(line.rfind("[[", 0), 0u);
  EXPECT_EQ(parse_deck_line(line), deck);
}

TEST(DeckFile, RefusesLinesThatAreNotTwoPacks) {
  Cards short_deck = create_deck();
  short_deck.pop_back();
  Cards tripled = create_deck();
  // The count stays at 108, so only the comparison of the cards can refuse this deck.
  tripled.back() = tripled.front();
  for (const std::string& line :
       {std::string("not json"), std::string("{\"a\": 1}"), std::string("[[\"A\"]]"),
        std::string("[[\"A\", \"X\"]]"), deck_line(short_deck), deck_line(tripled)}) {
    EXPECT_THROW(parse_deck_line(line), DeckFileError) << line.substr(0, 40);
  }
}

TEST(DeckFile, RefusesDeepAndHugeLinesBeforeReadingThem) {
  const std::string deep = std::string(1000, '[') + std::string(1000, ']');
  std::string huge = deck_line(create_deck());
  // Inserted just behind the outer bracket, the pair leaves the line well-formed JSON; its 71,680
  // letters alone exceed the limit of 65,536 bytes.
  huge.insert(1, "[\"" + std::string(70 * 1024, 'x') + "\", \"♠\"],");
  for (const auto& [line, reason] : {std::pair{deep, "refused: nested deeper than 32 levels"},
                                     std::pair{huge, "refused: larger than 65536 bytes"}}) {
    try {
      parse_deck_line(line);
      FAIL() << reason;
    } catch (const DeckFileError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(reason, 0), 0u) << e.what();
    }
  }
}

TEST(DeckFile, ReadsOneDeckPerLineAndNamesTheBadLine) {
  const std::string good = deck_line(create_deck());
  std::istringstream two(good + "\n\n" + good + "\n");
  EXPECT_EQ(read_decks(two).size(), 2u);
  // "[]" is a valid array without cards, so it gets as far as the comparison with two packs.
  std::istringstream bad(good + "\n[]\n");
  try {
    read_decks(bad);
    FAIL() << "no error";
  } catch (const DeckFileError& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
  // Nothing to play is no success.
  for (const std::string empty : {"", "\n", " \n\t\n"}) {
    std::istringstream in(empty);
    try {
      read_decks(in);
      FAIL() << "no error for " << empty.size() << " bytes";
    } catch (const DeckFileError& e) {
      EXPECT_EQ(std::string(e.what()), "the file holds no deck");
    }
  }
}

}  // namespace
}  // namespace rulewright::selfplay
