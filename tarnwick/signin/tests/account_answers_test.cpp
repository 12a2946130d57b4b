/*
 * Pins down how typed sign-in data and server answers become the values and messages the user
 * sees. The functions under test take plain values and return plain values, so no server, clock or
 * fixture is involved. Most checks are tables of input and expected result, and the expected texts
 * must match the fixed texts of the sign-in exactly.
 */
#include <tarnwick/signin/account_answers.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace tarnwick::signin;
using Json = nlohmann::ordered_json;

TEST(AccountAnswers, TheEmailRule) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},         {"email", false}, {"a@b.c", true},
      {"@b.c", true},      {"a.b@c", false}, {"a@b.c@d", false},
      {"x.y@z@w.v", true}, {"a@.", true},    {"first.last@example.co.uk", true},
  };
  for (const auto& [email, valid] : cases) EXPECT_EQ(is_valid_email(email), valid) << email;
  // Whitespace goes from the ends only; the space inside the text stays.
  EXPECT_EQ(strip("  pass word \t\n"), "pass word");
  EXPECT_EQ(strip(" \t "), "");
}

TEST(AccountAnswers, TheRegistrationNickname) {
  EXPECT_EQ(registration_nickname({{"nickname", "Player"}}, "mei.li@example.com"), "mei.li");
  EXPECT_EQ(registration_nickname({{"nickname", nullptr}}, "a@b@c.d"), "a");
  EXPECT_EQ(registration_nickname({{"nickname", ""}}, "x@y.z"), "x");
  EXPECT_EQ(registration_nickname(Json::object(), "x@y.z"), "x");
  EXPECT_EQ(registration_nickname({{"nickname", "小明"}}, "x@y.z"), "小明");
}

TEST(AccountAnswers, ASignInErrorIsShownAsItsTextOrJson) {
  EXPECT_EQ(sign_in_error_text({{"error", "Invalid email or password."}}),
            "Invalid email or password.");
  // A structured error is written with a space after each comma and colon and with non-ASCII
  // characters escaped. The JSON library's default dump() does neither, so it would not match.
  EXPECT_EQ(sign_in_error_text({{"error", {{"detail", "密码错误"}, {"codes", {1, 2}}}}}),
            R"({"detail": "\u5bc6\u7801\u9519\u8bef", "codes": [1, 2]})");
  EXPECT_EQ(sign_in_error_text({{"error", {"a", "b"}}}), R"(["a", "b"])");
  // An empty, null or absent error, and an answer that is no record, all yield no text instead of
  // an empty one.
  EXPECT_FALSE(sign_in_error_text({{"error", ""}}));
  EXPECT_FALSE(sign_in_error_text({{"error", nullptr}}));
  EXPECT_FALSE(sign_in_error_text({{"message", "ok"}}));
  EXPECT_FALSE(sign_in_error_text(Json("not a record")));
}

// A discarded answer in this table stands for a body that did not parse as JSON.
struct RegistrationCase {
  int status;
  Json answer;
  bool failed;
  const char* text;
};

// Field errors come first, in the order email, password, nickname whatever order the answer uses,
// one per line. Without any, an error string or the message is shown, then "Error 502" for an
// unreadable body or the fixed text. Status 0, a request that got no connection, counts as failed.
TEST(AccountAnswers, EveryRegistrationErrorReachesTheMessage) {
  const RegistrationCase cases[] = {
      {201, {{"message", "Registration successful."}}, false, "Registration successful."},
      {201, Json::object(), false, "Registration successful. Please log in."},
      {200, Json(Json::value_t::discarded), false, "Registration successful. Please log in."},
      {400,
       {{"message", "Registration failed."},
        {"error",
         {{"nickname", {"Too long."}},
          {"password", {"Too short.", "Too common."}},
          {"email", {"Taken."}}}}},
       true,
       "Taken.\nToo short.\nToo common.\nToo long."},
      {400, {{"error", {{"nickname", {"Too long."}}}}}, true, "Too long."},
      {400, {{"error", {{"nickname", Json::array()}}}, {"message", "No."}}, true, "No."},
      {400,
       {{"error", {{"nickname", Json::array()}}}},
       true,
       "Registration failed. Please try again later."},
      {400, {{"error", "Registration is closed."}}, true, "Registration is closed."},
      // A refusal that lists its fields at the top still names them.
      {400, {{"email", {"Taken."}}, {"password", {"Too short."}}}, true, "Taken.\nToo short."},
      {0, {{"error", "Connection not available. "}}, true, "Connection not available. "},
      {502, Json(Json::value_t::discarded), true, "Error 502"},
      {500, {{"message", "Server error."}}, true, "Server error."},
  };
  for (const auto& c : cases) {
    const RegistrationOutcome out = registration_outcome(c.status, c.answer, false);
    EXPECT_EQ(out.failed, c.failed) << c.answer;
    EXPECT_EQ(out.text, c.text) << c.answer;
  }
  // The last argument selects Chinese for the fallback text.
  EXPECT_EQ(registration_outcome(201, Json::object(), true).text, "注册成功，请登录。");
}

}  // namespace
