/*
 * Checks the functions beneath the dashboard that turn server data and typed text into what is
 * shown or sent, without a server, a clock or widgets. Input that is missing or of the wrong type
 * leads to a default or a fallback text and not to an exception. Where a function takes a language
 * flag, true means Chinese and false English.
 */
#include <tarnwick/dashboard/dashboard_model.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tarnwick::dashboard {
namespace {

using Json = nlohmann::json;

TEST(DashboardModel, TheProfileGivesItsValuesOrTheDefaults) {
  // With nothing to read, the address and the id stay unset, but the password flag is true, so a
  // profile without it counts as a "pass" sign-in.
  const DashboardProfile empty = read_profile(Json::object());
  EXPECT_FALSE(empty.user_email);
  EXPECT_FALSE(empty.my_user_id);
  EXPECT_TRUE(empty.has_usable_password_flag);
  EXPECT_EQ(empty.nick_name, "Player ");
  EXPECT_EQ(login_method_for(empty.has_usable_password_flag), "pass");

  const DashboardProfile p = read_profile({{"email", "mei@example.com"},
                                           {"user_id", 7},
                                           {"has_usable_password_flag", false},
                                           {"nickname", " Mei "}});
  EXPECT_EQ(p.user_email, "mei@example.com");
  EXPECT_EQ(p.my_user_id, 7);
  EXPECT_EQ(login_method_for(p.has_usable_password_flag), "oauth");
  EXPECT_EQ(p.nick_name, " Mei ");  // as the server has it, untrimmed
  // Mistyped values keep the defaults.
  const DashboardProfile odd = read_profile({{"user_id", "7"}, {"nickname", 5}, {"email", 1}});
  EXPECT_FALSE(odd.my_user_id);
  EXPECT_EQ(odd.nick_name, "Player ");
  EXPECT_FALSE(odd.user_email);
}

TEST(DashboardModel, RecordsLinesInBothLanguages) {
  shell::PlayerRecords r;
  r.current_level = 4;
  r.current_title_level = 1;
  r.total_winning_rounds = 9;
  r.total_losing_rounds = 3;
  r.best_winning_score = 120;
  r.worst_losing_score = -40;
  // Title levels count from zero: level 1 picks the second entry, "Player".
  const std::vector<std::string> titles = {"Novice", "Player"};
  EXPECT_EQ(stats_text(records_lines(r, titles, false)),
            "Current Level: 4\nCurrent Title: Player\nTotal Winning Rounds: 9\n"
            "Total Losing Rounds: 3\nBest Winning Score: 120\nWorst Losing Score: -40");
  EXPECT_EQ(records_lines(r, titles, true)[0], "当前等级: 4");
  EXPECT_EQ(records_lines(r, titles, true)[5], "最差负分: -40");
  // A title level past the list shows the first title.
  r.current_title_level = 9;
  EXPECT_EQ(records_lines(r, titles, false)[1], "Current Title: Novice");
}

TEST(DashboardModel, TheLeaderboardSizeFallsBackToTheBuiltInOne) {
  // Only a positive number is taken over: 35 stays 35, while the string "35" and 0 give the
  // default. A number that is too large is cut to the maximum and not replaced by the default.
  const std::pair<Json, int> cases[] = {
      {Json{{"ui", {{"num_leaderboard_entries", 35}}}}, 35},
      {Json{{"game", Json::object()}}, DEFAULT_LEADERBOARD_ENTRIES},  // no "ui" section
      {Json{{"ui", "junk"}}, DEFAULT_LEADERBOARD_ENTRIES},
      {Json{{"ui", Json::object()}}, DEFAULT_LEADERBOARD_ENTRIES},
      {Json{{"ui", {{"num_leaderboard_entries", "35"}}}}, DEFAULT_LEADERBOARD_ENTRIES},
      {Json{{"ui", {{"num_leaderboard_entries", 0}}}}, DEFAULT_LEADERBOARD_ENTRIES},
      {Json{{"ui", {{"num_leaderboard_entries", 100000}}}}, MAX_LEADERBOARD_ENTRIES},
      {Json(), DEFAULT_LEADERBOARD_ENTRIES},
  };
  for (const auto& [params, size] : cases) EXPECT_EQ(leaderboard_size(params), size) << params;
}

TEST(DashboardModel, DeletionReasonsMapTheirLabelsToTheCodesSent) {
  EXPECT_EQ(delete_reasons().size(), 8u);
  EXPECT_EQ(reason_code_for("No reason", false), "no_reason");
  // The codes cannot be worked out from the labels: the plural is lost here, and "Lack of
  // features" loses its "of". A new reason needs both written out.
  EXPECT_EQ(reason_code_for("Privacy concerns", false), "privacy_concern");
  EXPECT_EQ(reason_code_for("Lack of features", false), "lack_features");
  EXPECT_EQ(reason_code_for("太贵了", true), "too_expensive");
  // A label of the other language, or any other text, is no reason.
  EXPECT_EQ(reason_code_for("太贵了", false), "no_reason");
  EXPECT_EQ(reason_code_for("whatever", false), "no_reason");
}

TEST(DashboardModel, FeedbackDefaults) {
  // The default nickname ends in a space, and the subject keeps it.
  EXPECT_EQ(feedback_subject("Player ", false), "Feedback from Player ");
  EXPECT_EQ(feedback_subject("梅", true), "来自梅的反馈");
  // An empty name leaves the space after "from" in place, which is why the text is stripped before
  // it is compared.
  EXPECT_EQ(strip(feedback_subject("", false)), "Feedback from");
  // Only the ends are trimmed; the space between the words stays.
  EXPECT_EQ(strip(" \n\t a b \r\n"), "a b");
  EXPECT_EQ(strip(" \n "), "");
}

TEST(DashboardModel, PasswordFormChecksRunSignedOutThenEmptyThenMismatch) {
  struct Case {
    bool signed_in;
    const char* current;
    const char* fresh;
    const char* confirm;
    const char* error;  // English, or null for none
  };
  // Each row fails at the first check that applies. The first has empty fields too but reports the
  // missing sign-in; three spaces count as empty; "New" and "new" differ by case; " new1 " and
  // "new1" with a tab match once trimmed.
  const Case cases[] = {
      {false, "", "", "", texts::SIGNED_OUT.english},
      {true, "", "new", "new", texts::FIELDS_REQUIRED.english},
      {true, "old", "   ", "   ", texts::FIELDS_REQUIRED.english},
      {true, "old", "New", "new", texts::PASSWORDS_DIFFER.english},
      {true, " old ", " new1 ", "new1\t", nullptr},
  };
  for (const Case& c : cases) {
    const auto error = password_form_error(c.signed_in, c.current, c.fresh, c.confirm);
    if (c.error == nullptr) {
      EXPECT_FALSE(error) << c.current;
    } else {
      ASSERT_TRUE(error) << c.error;
      // Compares the characters, since equal texts need not share one pointer.
      EXPECT_STREQ(error->english, c.error);
    }
  }
}

TEST(DashboardModel, ThePasswordChangeAnswerIsRead) {
  const auto answer = [](int status, const char* body) {
    backendlink::ApiResponse r;
    r.status_code = status;
    r.text = body;
    // With exceptions switched off, a body that is not JSON, such as the HTML page below, gives a
    // discarded value and does not throw.
    r.data = Json::parse(body, nullptr, false);
    return read_password_change(r, "fallback");
  };
  EXPECT_TRUE(answer(200, R"({"ok": true, "message": "Password changed."})").changed);
  // An empty or null message is passed over for the error text. Of several non-field errors the
  // first is shown, whether they sit under "error" or at the top level. An error tied to a field,
  // or one that is not text, gives the fallback.
  const std::pair<const char*, const char*> refusals[] = {
      {R"({"message": "", "error": "Wrong password."})", "Wrong password."},
      {R"({"message": null, "error": "Wrong password."})", "Wrong password."},
      {R"({"error": {"non_field_errors": ["First.", "Second."]}})", "First."},
      {R"({"ok": false, "non_field_errors": ["The current password is wrong."]})",
       "The current password is wrong."},
      {R"({"error": {"new_password": ["Too short."]}})", "fallback"},
      {R"({"error": 5})", "fallback"},
      {R"({})", "fallback"},
      {"<html>Bad Gateway</html>", "fallback"},
  };
  for (const auto& [body, error] : refusals) {
    const PasswordChangeAnswer a = answer(400, body);
    EXPECT_FALSE(a.changed) << body;
    EXPECT_EQ(a.error, error) << body;
  }
  // The offline response: its own text.
  EXPECT_EQ(read_password_change(backendlink::make_offline_response("Offline text"), "x").error,
            "Offline text");
}

}  // namespace
}  // namespace tarnwick::dashboard
