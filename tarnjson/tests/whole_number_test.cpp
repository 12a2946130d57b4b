/*
 * Runs whole_number over a table of JSON values and whole_number_in around the edges of a small
 * range.
 */
#include <tarnjson/whole_number.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace tarnjson {
namespace {

TEST(WholeNumber, WholeNumbersInEveryFormAndNothingElse) {
  using nlohmann::json;
  struct Case {
    json value;
    std::optional<std::int64_t> expected;
  };
  // The values are parsed so that each has the storage type the parser picks: 120 is unsigned, -7
  // signed, and 120.0 and 1e3 are floats. Together they reach each number branch of whole_number.
  const Case cases[] = {
      {json::parse("120"), 120},
      {json::parse("120.0"), 120},
      {json::parse("-7"), -7},
      {json::parse("-7.0"), -7},
      {json::parse("1e3"), 1000},
      {json::parse("9223372036854775807"), std::numeric_limits<std::int64_t>::max()},
      {json::parse("-9223372036854775808"), std::numeric_limits<std::int64_t>::min()},
      {json::parse("9223372036854775808"), std::nullopt},   // 2^63
      {json::parse("18446744073709551615"), std::nullopt},  // 2^64 - 1, once read as -1
      {json::parse("9.3e18"), std::nullopt},
      {json::parse("120.5"), std::nullopt},
      {json::parse("\"120\""), std::nullopt},
      {json::parse("true"), std::nullopt},
      {json::parse("null"), std::nullopt},
      {json::parse("[120]"), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(whole_number(c.value), c.expected) << c.value.dump();
  // json(5) is built from an int and stored as signed, unlike a parsed 5. The upper bound belongs
  // to the range, so 5 passes while 6 and -1 fall just outside.
  EXPECT_EQ(whole_number_in(json(5), 0, 5), 5);
  EXPECT_EQ(whole_number_in(json(6), 0, 5), std::nullopt);
  EXPECT_EQ(whole_number_in(json(-1), 0, 5), std::nullopt);
}

}  // namespace
}  // namespace tarnjson
