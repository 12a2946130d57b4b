/*
 * Checks that a TrumpName can be had only through TrumpName::of, that its index follows the
 * calling order, and that an absent name turns into no trump or no text.
 */
#include <tarnwick/online/trump_name.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

namespace tarnwick::online {
namespace {

// A trump name is read from a text, checked; no string or number passes for one.
static_assert(!std::is_convertible_v<std::string, TrumpName>);
static_assert(!std::is_convertible_v<const char*, TrumpName>);
static_assert(!std::is_constructible_v<TrumpName, std::string>);
// The constructor that takes an index is private, so it does not count as constructible here;
// making it public would break this line.
static_assert(!std::is_constructible_v<TrumpName, int>);
static_assert(!std::is_convertible_v<TrumpName, std::string>);

TEST(TrumpName, OnlyTheFourSuitsAndTheTwoJokersAreNames) {
  struct Case {
    const char* text;
    std::optional<std::size_t> index;
  };
  const Case cases[] = {{"♠", 0},
                        {"♥", 1},
                        {"♣", 2},
                        {"♦", 3},
                        {"BJ", 4},
                        {"RJ", 5},
                        {"", std::nullopt},
                        {"TRUMP", std::nullopt},
                        {"S", std::nullopt},
                        {"♥ ", std::nullopt},
                        {"bj", std::nullopt}};
  for (const Case& c : cases) {
    const auto name = TrumpName::of(c.text);
    // Stops the test on a mismatch, because the lines below read *c.index, which is empty for a
    // text that is no name.
    ASSERT_EQ(name.has_value(), c.index.has_value()) << c.text;
    if (!name) continue;
    EXPECT_EQ(name->index(), *c.index) << c.text;
    EXPECT_EQ(name->text(), c.text);
    EXPECT_EQ(name->is_suit(), *c.index < 4) << c.text;
  }
}

TEST(TrumpName, NoNameJudgesAsNoTrump) {
  // Having no trump yet is a value the rules can take, not an error.
  EXPECT_TRUE(trump_suit_of(std::nullopt).is_none());
  EXPECT_EQ(trump_suit_of(TrumpName::of("BJ")), rulewright::TrumpSuit("BJ"));
  EXPECT_EQ(text_of(TrumpName::of("♦")), "♦");
  EXPECT_EQ(text_of(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace tarnwick::online
