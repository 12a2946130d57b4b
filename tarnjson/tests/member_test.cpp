/*
 * Checks that tarnjson::member points at the value inside the record itself, and gives nullptr for
 * a missing name or for a value that is no object.
 */
#include <tarnjson/member.h>

#include <gtest/gtest.h>

namespace {

TEST(Member, FindsAMemberOfAnObjectAndNothingElse) {
  const auto record = nlohmann::json::parse(R"({"exp": 5, "list": [1], "": null})");
  // ASSERT, not EXPECT: the next line dereferences the pointer.
  ASSERT_NE(tarnjson::member(record, "exp"), nullptr);
  EXPECT_EQ(*tarnjson::member(record, "exp"), 5);
  EXPECT_TRUE(tarnjson::member(record, "")->is_null()) << "a null member is still a member";
  EXPECT_EQ(tarnjson::member(record, "missing"), nullptr);
  for (const char* text : {"[1, 2]", "\"exp\"", "null", "3"})
    EXPECT_EQ(tarnjson::member(nlohmann::json::parse(text), "exp"), nullptr) << text;
}

TEST(Member, KeepsOrderedRecordsAndWritesThroughTheMember) {
  auto record = nlohmann::ordered_json::parse(R"({"b": 1, "a": 2})");
  *tarnjson::member(record, "a") = "two";
  EXPECT_EQ(record.dump(), R"({"b":1,"a":"two"})");
}

}  // namespace
