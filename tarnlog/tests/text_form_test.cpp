/*
 * Fixes the written form of values: scalars, texts with and without quotes, and containers nested
 * in one another. A small card type in a namespace of its own stands for a foreign type, so the
 * container tests also show that its append_repr is found from inside the templates.
 */
#include <tarnlog/text_form.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace demo {
struct Card {
  std::string rank, suit;
};
// Must stay in the namespace of Card: argument-dependent lookup searches there when a vector of
// cards is written.
void append_repr(std::string& out, const Card& c) {
  out += "(";
  tarnlog::append_quoted(out, c.rank);
  out += ", ";
  tarnlog::append_quoted(out, c.suit);
  out += ")";
}
}  // namespace demo

TEST(TextForm, ScalarsAndTexts) {
  EXPECT_EQ(tarnlog::text(42), "42");
  EXPECT_EQ(tarnlog::text(-3), "-3");
  EXPECT_EQ(tarnlog::text(true), "True");
  EXPECT_EQ(tarnlog::text(false), "False");
  EXPECT_EQ(tarnlog::text(std::nullopt), "None");
  EXPECT_EQ(tarnlog::text(std::optional<int>{}), "None");
  EXPECT_EQ(tarnlog::text(std::optional<int>{7}), "7");
  EXPECT_EQ(tarnlog::text(std::string("flush_pairs")), "flush_pairs");
  EXPECT_EQ(tarnlog::repr(std::string("flush_pairs")), "'flush_pairs'");
  // A text holding a single quote is put in double quotes, so nothing needs escaping.
  EXPECT_EQ(tarnlog::repr(std::string("it's")), "\"it's\"");
  EXPECT_EQ(tarnlog::text(0.5), "0.5");
  // The ".0" keeps a whole floating-point value distinct from an integer.
  EXPECT_EQ(tarnlog::text(2.0), "2.0");
}

TEST(TextForm, CardsListsTuplesAndMaps) {
  std::vector<demo::Card> two{{"K", "♥"}, {"5", "♣"}};
  EXPECT_EQ(tarnlog::text(two), "[('K', '♥'), ('5', '♣')]");
  EXPECT_EQ(tarnlog::text(tarnlog::as_tuple(two)), "(('K', '♥'), ('5', '♣'))");
  EXPECT_EQ(tarnlog::text(std::vector<int>{}), "[]");
  std::vector<std::pair<std::string, std::vector<int>>> voids{
      {"♠", {1, 3}}, {"♥", {}}, {"♣", {}}, {"♦", {}}};
  // A vector of pairs is a list of tuples; a map is written with braces.
  EXPECT_EQ(tarnlog::text(voids), "[('♠', [1, 3]), ('♥', []), ('♣', []), ('♦', [])]");
  std::map<std::string, int> m{{"a", 1}, {"b", 2}};
  EXPECT_EQ(tarnlog::text(m), "{'a': 1, 'b': 2}");
  // The trailing comma marks a tuple of one, which would otherwise read as a value in brackets.
  EXPECT_EQ(tarnlog::text(std::make_tuple(1)), "(1,)");
  EXPECT_EQ(tarnlog::text(std::make_pair(std::string("single"), 3)), "('single', 3)");
}
