/*
 * Exercises read_json and read_ordered_json: the byte and depth limits, the fault and reason
 * reported through JsonProblem, and the values that come back. Tests build their own small
 * JsonLimits where an exact boundary matters and use SERVER_ANSWER elsewhere. Several tests give
 * both readers the same text, because one sorts the names of an object while the other keeps them
 * in the order of the text.
 */
#include <tarnjson/json_limits.h>
#include <tarnjson/read_json.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace tarnjson {
namespace {

// Wraps `inner` in `depth` arrays: nested(2) gives [[1]]. The number inside adds no level, so
// nested(4) sits exactly on a limit of 4.
std::string nested(std::size_t depth, const std::string& inner = "1") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

// {"k0": 0, "k1": 1, ...}
std::string wide_object(std::size_t keys) {
  std::string text = "{";
  for (std::size_t i = 0; i < keys; ++i) {
    if (i) text += ",";
    text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
  }
  return text + "}";
}

TEST(ReadJson, DepthIsLimitedWhileParsing) {
  // The size limit is far above these short texts, so depth alone decides.
  const JsonLimits limits{1 * MIB, 4};
  EXPECT_TRUE(read_json(nested(4), limits));
  // Objects and arrays count alike: the outer object, the array and the inner object make 3
  // levels.
  EXPECT_TRUE(read_json(R"({"a": [{"b": 1}, [2]]})", limits));
  JsonProblem problem;
  EXPECT_FALSE(read_json(nested(5), limits, &problem));
  EXPECT_EQ(problem.fault, JsonFault::too_deep);
  EXPECT_TRUE(problem.broke_limit());
  EXPECT_EQ(problem.reason, "nested deeper than 4 levels");
  // Nothing past the limit is built, so a text nested 100,000 levels costs nothing.
  for (const std::string& deep :
       {nested(100000), std::string(100000, '['), R"({"a":)" + nested(100000, "{}") + "}"}) {
    // The second text never closes its brackets, yet it must count as too deep and not as broken
    // JSON, since the limit is met long before the end.
    EXPECT_FALSE(read_json(deep, SERVER_ANSWER, &problem));
    EXPECT_EQ(problem.fault, JsonFault::too_deep);
    EXPECT_FALSE(read_ordered_json(deep, SERVER_ANSWER, &problem));
    EXPECT_EQ(problem.fault, JsonFault::too_deep);
  }
}

TEST(ReadJson, SizeIsLimitedBeforeParsing) {
  const JsonLimits limits{10, 32};
  // Exactly 10 bytes, so the limit itself is allowed; one more digit makes 11.
  EXPECT_TRUE(read_json("[1,2,3,44]", limits));
  JsonProblem problem;
  EXPECT_FALSE(read_json("[1,2,3,444]", limits, &problem));
  EXPECT_EQ(problem.fault, JsonFault::too_large);
  EXPECT_EQ(problem.reason, "larger than 10 bytes (11)");
}

TEST(ReadJson, TextsThatAreNotJsonSayWhereWithoutQuotingThem) {
  for (const std::string& bad :
       {std::string(), std::string("{\"access\": \"secret"), std::string("[1] [2]"),
        std::string("{\"a\": \"\xff\"}"), std::string("nul"),
        // A NUL byte ends nothing: what follows it is trailing bytes like any other.
        std::string("[1]\0[2]", 7), std::string("{\"a\": 1}\0\0\0", 11), std::string("\0{}", 3)}) {
    // Fresh for each text, so a problem left by the one before cannot satisfy the checks.
    JsonProblem problem;
    EXPECT_FALSE(read_json(bad, SERVER_ANSWER, &problem)) << bad;
    EXPECT_EQ(problem.fault, JsonFault::not_json) << bad;
    EXPECT_FALSE(problem.broke_limit());
    EXPECT_EQ(problem.reason.find("secret"), std::string::npos);
    // rfind with position 0 matches only at the start, so this tests the prefix.
    EXPECT_EQ(problem.reason.rfind("not JSON (error at byte ", 0), 0u) << problem.reason;
  }
}

TEST(ReadJson, ValuesComeBackWhole) {
  const std::string text =
      R"({"b": [1, -2, 18446744073709551615, 2.5, "t", null, true], "a": {"x": {}}, "b2": []})";
  const auto value = read_json(text, SERVER_ANSWER);
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, nlohmann::json::parse(text));
  // 2^64 - 1 does not fit a signed integer and would lose digits as a double.
  EXPECT_TRUE((*value)["b"][2].is_number_unsigned());
  const auto ordered = read_ordered_json(text, SERVER_ANSWER);
  ASSERT_TRUE(ordered);
  // Dumps are compared so that the order of the names counts too.
  EXPECT_EQ(ordered->dump(), nlohmann::ordered_json::parse(text).dump());
  EXPECT_EQ(ordered->begin().key(), "b");  // the file's order
  EXPECT_EQ(*read_json("\"alone\"", SERVER_ANSWER), "alone");
}

TEST(ReadJson, ADuplicateNameKeepsItsLastValue) {
  EXPECT_EQ(*read_json(R"({"a": 1, "b": 2, "a": 3})", SERVER_ANSWER),
            nlohmann::json({{"a", 3}, {"b", 2}}));
  // Past the size where the ordered reader indexes names, too.
  std::string text = wide_object(40);
  // The closing brace becomes a comma, so that more members can be appended.
  text.back() = ',';
  text += R"("k3": "again", "k39": "last"})";
  const auto ordered = read_ordered_json(text, SERVER_ANSWER);
  ASSERT_TRUE(ordered);
  EXPECT_EQ(ordered->size(), 40u);
  EXPECT_EQ((*ordered)["k3"], "again");
  EXPECT_EQ((*ordered)["k39"], "last");
  // A repeated name replaces the value but keeps the place where the name first stood.
  EXPECT_EQ(std::next(ordered->begin(), 3).key(), "k3");
  const auto small = read_ordered_json(R"({"a": 1, "b": 2, "a": 3})", SERVER_ANSWER);
  EXPECT_EQ(small->dump(), R"({"a":3,"b":2})");
}

// An object of 120,000 names, under the size limit: read in linear time by both readers (a list
// searched at each insert would take minutes).
TEST(ReadJson, AWideObjectIsReadWhole) {
  const std::string text = wide_object(120000);
  // A text over the size limit would be refused unread and prove nothing about wide objects.
  ASSERT_LT(text.size(), SERVER_ANSWER.max_bytes);
  const auto value = read_json(text, SERVER_ANSWER);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->size(), 120000u);
  EXPECT_EQ((*value)["k119999"], 119999);
  const auto ordered = read_ordered_json(text, SERVER_ANSWER);
  ASSERT_TRUE(ordered);
  EXPECT_EQ(ordered->size(), 120000u);
  // In the order of the text k119999 comes last; sorted as text, k99999 would.
  EXPECT_EQ(std::prev(ordered->end()).key(), "k119999");
}

}  // namespace
}  // namespace tarnjson
