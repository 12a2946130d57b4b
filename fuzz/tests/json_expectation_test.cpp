#include <fuzz/json_expectation.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The oracle builds ordered values itself (so a record of many keys costs time linear in them):
// it must read every text as the plain parser does, repeated keys and member order included.
TEST(JsonExpectation, OrderedValuesAreThoseOfThePlainParser) {
  const tarnjson::JsonLimits limits{1 << 20, 32};
  std::string many = "{";
  for (int i = 0; i < 2000; ++i)
    many += (i ? ",\"k" : "\"k") + std::to_string(i % 1500) + "\":" + std::to_string(i);
  many += "}";
  for (const std::string& text :
       {std::string(R"({"b": 1, "a": [1, {"z": null, "y": true}], "b": 2, "c": {"b": {}}})"),
        std::string(R"([{"x": 1.5e3, "x": "two"}, [], {}, -7, 18446744073709551615])"),
        std::string(R"("text \u00e9")"), std::string("{}"), many}) {
    const auto expected = fuzz::expected_ordered_json(text, limits);
    ASSERT_TRUE(expected) << text.substr(0, 60);
    EXPECT_EQ(*expected, nlohmann::ordered_json::parse(text)) << text.substr(0, 60);
    EXPECT_EQ(expected->dump(), nlohmann::ordered_json::parse(text).dump()) << text.substr(0, 60);
  }
  EXPECT_FALSE(fuzz::expected_ordered_json("{\"a\": }", limits));
  EXPECT_FALSE(fuzz::expected_ordered_json("[[[1]]]", {1 << 20, 2}));
}

}  // namespace
