/*
 * Checks the helpers that read values out of server JSON whose types can't be relied on. Ids,
 * messages, truth values and whole numbers each have a rule for the wrong type, either no value or
 * the caller's fallback, so a malformed record is survivable. Names meant for display are also cut
 * to length and stripped of control characters.
 */
#include <buddyboard/server_values.h>

#include <gtest/gtest.h>

namespace buddyboard {
namespace {

TEST(ServerValuesTest, IdsAreWholeNumbersOrTextsAndNothingElse) {
  // One key per kind of value. 3.0 is accepted as 3 because nothing is lost, 2.5 is not whole, and
  // the value of "u" is the largest unsigned 64-bit number, too large for a signed one.
  const Json record = {{"n", 7},          {"u", 18446744073709551615ULL},
                       {"f", 3.0},        {"half", 2.5},
                       {"t", "ab"},       {"empty", ""},
                       {"null", nullptr}, {"list", {1}},
                       {"yes", true}};
  EXPECT_EQ(id_of(record, "n"), Json(7));
  EXPECT_EQ(id_of(record, "f"), Json(3));
  EXPECT_EQ(id_of(record, "t"), Json("ab"));
  for (const char* key : {"u", "half", "empty", "null", "list", "yes", "missing"})
    EXPECT_FALSE(id_of(record, key)) << key;
  // Asking something that isn't an object gives no id and doesn't throw.
  EXPECT_FALSE(id_of(Json::array({1}), "n"));
  // Number and text forms of an id are the same id, which the friend checks and the selection
  // build on.
  EXPECT_TRUE(same_id(Json(7), Json("7")));
  EXPECT_FALSE(same_id(Json(7), Json(8)));
}

TEST(ServerValuesTest, AMessageThatIsNotTextLeavesTheCallersText) {
  EXPECT_EQ(message_of({{"message", "Done."}}, "x"), "Done.");
  // A number is turned into text, but null, objects, lists and booleans give the fallback.
  EXPECT_EQ(message_of({{"message", 42}}, "x"), "42");
  for (const Json& m : {Json(nullptr), Json::object({{"a", 1}}), Json::array({"hi"}), Json(true)})
    EXPECT_EQ(message_of({{"message", m}}, "fallback"), "fallback") << m.dump();
  EXPECT_EQ(message_of(Json("not a record"), "fallback"), "fallback");
}

TEST(ServerValuesTest, TruthAndWholeNumbersFollowTheServersValues) {
  // A list counts by being non-empty, not by its content, so [0] is true.
  for (const Json& v : {Json(true), Json(1), Json(-2.5), Json("x"), Json::array({0})})
    EXPECT_TRUE(truthy(v)) << v.dump();
  for (const Json& v : {Json(false), Json(0), Json(""), Json::array(), Json(nullptr)})
    EXPECT_FALSE(truthy(v)) << v.dump();
  EXPECT_EQ(whole_of({{"l", 12}}, "l", 1), 12);
  // A number written as text is not parsed, and 1e300 fits no integer; both give the default.
  EXPECT_EQ(whole_of({{"l", "12"}}, "l", 1), 1);
  EXPECT_EQ(whole_of({{"l", 1e300}}, "l", 1), 1);
}

TEST(ServerValuesTest, ShownTextIsCutByCodePointsWithAnEllipsis) {
  EXPECT_EQ(shown_text("Ann", 3), "Ann");
  // The ellipsis counts towards the limit: with 4 allowed, three letters and the ellipsis remain.
  // "Ann" at a limit of 3 fits and stays whole.
  EXPECT_EQ(shown_text("Annabel", 4), "Ann…");
  EXPECT_EQ(shown_text("你好世界", 3), "你好…");
  // size() counts bytes here, so the ellipsis adds its UTF-8 length and not 1.
  EXPECT_EQ(shown_text(std::string(10000, 'x'), NAME_SHOWN_MAX).size(),
            NAME_SHOWN_MAX - 1 + std::string("…").size());
  // Bytes that are no UTF-8 are replaced, never passed on.
  EXPECT_EQ(shown_text("a\xff", 10), "a\xef\xbf\xbd");
  // A name rings no bell, colours no terminal and turns no text around.
  EXPECT_EQ(shown_text("Eve\a\x1b[31m\xe2\x80\xae", NAME_SHOWN_MAX), "Eve[31m");
}

}  // namespace
}  // namespace buddyboard
