/*
 * Checks one command line that uses all the value flags together, the defaults, and a set of
 * refused ones.
 */
#include <rulewright/selfplay/selfplay_options.h>

#include <gtest/gtest.h>

namespace rulewright::selfplay {
namespace {

TEST(SelfplayOptions, ReadsEveryFlag) {
  const auto parsed =
      parse_options({"--rounds", "20000", "--decision-times", "--seed", "18446744073709551615",
                     "--log-level", "debug", "--deck", "d"});
  // An assertion that ends the test, because the lines below dereference options.
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_TRUE(parsed.options->decision_times);
  EXPECT_FALSE(parse_options({}).options->decision_times);
  EXPECT_EQ(parsed.options->rounds, 20000);
  // The largest unsigned 64-bit number, which a signed or narrower seed could not hold.
  EXPECT_EQ(parsed.options->seed, 18446744073709551615ull);
  EXPECT_EQ(parsed.options->log_level, LogLevel::debug);
  EXPECT_EQ(parsed.options->deck_file, "d");
}

TEST(SelfplayOptions, RefusesBadInput) {
  // In turn: a negative count, trailing text, a sign on an unsigned number, an unknown level, a
  // missing value and an unknown flag.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--rounds", "-1"},
                                                                {"--rounds", "3x"},
                                                                {"--seed", "-4"},
                                                                {"--log-level", "loud"},
                                                                {"--rounds"},
                                                                {"--frobnicate"}}) {
    const auto parsed = parse_options(args);
    EXPECT_FALSE(parsed.options) << args[0];
    EXPECT_FALSE(parsed.error.empty()) << args[0];
  }
}

}  // namespace
}  // namespace rulewright::selfplay
