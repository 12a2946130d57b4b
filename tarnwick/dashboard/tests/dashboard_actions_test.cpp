/*
 * Drives the dashboard's actions through its real buttons and popups against a fake server, and
 * checks texts, open popups, sign-outs and the requests sent. Most tests walk a table of server
 * answers: a round resets the fixture, scripts a reply if the case has one, opens the dashboard,
 * acts, and waits with settle_until for the outcome. Progress texts are read right after the tap,
 * before the event loop settles. The fixture and the fake world live on from round to round, so
 * cases that change the account come last in their tables.
 */
#include <tarnwick/dashboard/friends_entry.h>
#include <tarnwick/dashboard/leaderboard/leaderboard_panel.h>
#include <tarnwick/dashboard/tests/dashboard_fixture.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <testsupport/fakeserver/fake_world.h>
#include <testsupport/picture_files.h>
#include <widgetry/avatar_picker.h>
#include <widgetry/custom_tabbed_panel.h>
#include <widgetry/password_field.h>
#include <widgetry/rounded_label.h>
#include <widgetry/styled_spinner.h>

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <fstream>

namespace tarnwick::dashboard::testing {
namespace {

using tarnwick::table::testing::widgets_of;
using testsupport::ScriptedReply;
using Json = nlohmann::ordered_json;

// How the server answers an action: as it would, refusing, not at all, or too late.
struct ServerCase {
  const char* name;
  std::optional<ScriptedReply> reply;  // none: the fake server's own answer
};

// Signs in before each test, because the actions under test need an account. The helpers work on
// whichever popup is open at the time.
class DashboardActions : public DashboardTest {
 protected:
  DashboardActions() { sign_in(); }

  std::shared_ptr<Dashboard> opened(const std::string& language = "ENG") {
    auto d = open_dashboard(language);
    EXPECT_NE(d, nullptr);
    return d;
  }
  // Popups are dismissed and the loop settles first, so that what they still send or write is
  // wiped along with the rest. The log and closing_texts are not touched: the tests clear the one
  // themselves and read only the last entry of the other.
  void reset_between_cases() {
    for (auto* popup : open_popups()) popup->dismiss();
    settle();
    server.clear_scripts();
    server.clear_requests();
    widgets_of(root()).message_label->set_text({});
    sign_outs.clear();
  }
  // A failed ASSERT leaves this helper, not the test that called it; the test goes on with the
  // fields half filled.
  void fill(const char* current, const char* fresh, const char* confirm) {
    for (const auto& [name, text] :
         {std::pair{"current_pass_input", current}, std::pair{"new_pass_input", fresh},
          std::pair{"confirm_pass_input", confirm}}) {
      auto* field = find<widgetry::PasswordField>(name);
      ASSERT_NE(field, nullptr) << name;
      field->password_input()->setText(QString::fromUtf8(text));
    }
  }
  QString label_text(const char* name) const {
    auto* l = find<widgetry::Label>(name);
    // A missing label gives a text that no expectation uses, so the comparison fails readably
    // instead of following a null pointer.
    return l != nullptr ? l->text() : QStringLiteral("<none>");
  }
};

// --- Feedback ---------------------------------------------------------------------------------

TEST_F(DashboardActions, FeedbackSaysItSendsThenShowsTheAnswerAndCloses) {
  // The popup closes in all four cases; only the message on the table tells success from failure.
  const struct {
    ServerCase server;
    const char* message;
  } cases[] = {
      {{"accepted", std::nullopt}, "Thank you for your feedback! "},
      {{"refused", ScriptedReply::json(400, {{"ok", false}})}, "Feedback submission failed. "},
      {{"offline", ScriptedReply::close()}, "Feedback submission failed. "},
      {{"time-out", ScriptedReply::hang()}, "Feedback submission failed. "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server.name);
    reset_between_cases();
    if (c.server.reply) server.script("POST", "/api/feedback/", *c.server.reply);
    auto d = opened();
    tap_named("button_feedback");
    settle();
    EXPECT_FALSE(is_open("dashboard_popup"));
    ASSERT_TRUE(is_open("feedback_popup"));
    // The blanks and the line break must be stripped before sending: the body checked at the end
    // holds "Cards".
    find<QLineEdit>("subject_input")->setText("  Cards \n");
    tap_named("button_yes");
    EXPECT_EQ(label_text("feedback_status"), "Sending...");
    ASSERT_TRUE(settle_until([&] { return !is_open("feedback_popup"); }));
    EXPECT_EQ(message().toStdString(), c.message);
  }
  // Requests are cleared at the start of each round, so this is the one from the last case, the
  // time-out. The server records a request even when it never answers it.
  const auto sent = server.requests_to("/api/feedback/");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(
      sent.front().json(),
      (Json{{"language", "en"},
            {"subject", "Cards"},
            {"message", "Hello! I have some feedback regarding the Tarnwick poker card game."},
            {"app_ver", "1.0"},
            {"platform", "linux"}}));
}

TEST_F(DashboardActions, FeedbackWithAnEmptyMessageStaysOpenAndSendsNothing) {
  opened("CHN");
  tap_named("button_feedback");
  settle();
  ASSERT_TRUE(is_open("feedback_popup"));
  // The subject is prefilled with the nickname, so the message is the one empty field in this
  // test.
  EXPECT_EQ(find<QLineEdit>("subject_input")->text().toStdString(), "来自Mei的反馈");
  // Blanks and line breaks alone count as empty.
  find<QPlainTextEdit>("message_input")->setPlainText(" \n ");
  tap_named("button_yes");
  settle();
  EXPECT_TRUE(is_open("feedback_popup"));
  EXPECT_EQ(message().toStdString(), "主题和内容不能为空。");
  EXPECT_TRUE(server.requests_to("/api/feedback/").empty());
}

// --- Password change --------------------------------------------------------------------------

TEST_F(DashboardActions, PasswordChangeWaitsThenSignsOutOnlyWhenTheServerChangedIt) {
  // The first case needs no script: the wrong current password makes the fake server refuse by
  // itself. The accepted case stands last, as it is the one that really changes the password, and
  // the request checked after the loop is its request.
  const struct {
    ServerCase server;
    const char* current;
    const char* error;  // the form's error line; null when changed
  } cases[] = {
      {{"refused", std::nullopt}, "wrong one", "The current password is wrong."},
      {{"offline", ScriptedReply::close()}, "correct horse", "Connection not available. "},
      {{"time-out", ScriptedReply::hang()}, "correct horse", "Request timed out. "},
      {{"accepted", std::nullopt}, "correct horse", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server.name);
    reset_between_cases();
    if (c.server.reply) server.script("POST", "/api/auth/change_password_app/", *c.server.reply);
    opened();
    tap_named("button_change_pass");
    settle();
    ASSERT_TRUE(is_open("change_pass_popup"));
    // The new password differs from its confirmation by the outer blanks only. The form must
    // accept the pair, and the body sent holds "battery staple" twice, without blanks.
    fill(c.current, " battery staple ", "battery staple");
    tap_named("button_yes");
    EXPECT_EQ(label_text("error_label"), "Changing the password...");
    if (c.error != nullptr) {
      ASSERT_TRUE(settle_until([&] { return label_text("error_label") == c.error; }))
          << label_text("error_label").toStdString();
      EXPECT_TRUE(is_open("change_pass_popup"));
      EXPECT_TRUE(sign_outs.empty());
      // The button must work again after a failure, so that the user can retry in the same form.
      EXPECT_TRUE(find<widgetry::RoundedButton>("button_yes")->isEnabled());
    } else {
      ASSERT_TRUE(settle_until([&] { return !is_open("change_pass_popup"); }));
      // One sign-out, with the flag false; deleting an account signs out with true.
      EXPECT_EQ(sign_outs, std::vector<bool>{false});
      EXPECT_EQ(message().toStdString(), "Password changed successfully. Please log in again.");
      // The sign-out ends on this text too, not on its own "Logged out.".
      EXPECT_EQ(closing_texts.back(), "Password changed successfully. Please log in again.");
    }
  }
  const auto sent = server.last_request_to("/api/auth/change_password_app/");
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->json(), (Json{{"current_password", "correct horse"},
                                {"new_password", "battery staple"},
                                {"confirm_password", "battery staple"}}));
}

TEST_F(DashboardActions, PasswordFormChecksComeBeforeAnyRequest) {
  opened("CHN");
  tap_named("button_change_pass");
  settle();
  EXPECT_EQ(top_popup()->title().toStdString(), "修改密码");
  // "b" and "B" differ in case only, which is enough for a mismatch.
  fill("a", "b", "B");
  tap_named("button_yes");
  EXPECT_EQ(label_text("error_label").toStdString(), "新密码和确认密码不匹配。");
  // The fields keep their mismatch, yet the next tap reports the sign-out: the check for a
  // signed-in user comes before the comparison of the passwords.
  app().session.with([](shell::SessionState& s) { s.IS_LOGGED_IN = false; });
  // A second tap within the debounce time would be ignored, and the old error would still stand.
  clock.advance(CONFIRM_DEBOUNCE + 0.1);
  tap_named("button_yes");
  EXPECT_EQ(label_text("error_label").toStdString(), "您已登出，重新登录后才能用此功能。");
  settle();
  EXPECT_TRUE(server.requests_to("/api/auth/change_password_app/").empty());
}

TEST_F(DashboardActions, SetPasswordSendsTheLinkAndSaysHowItWent) {
  // With this flag off the password button sends an e-mail at once instead of opening the form.
  server.with_world([this](testsupport::FakeWorld& w) {
    w.account(user_id)->profile["has_usable_password_flag"] = false;
  });
  // A 201 counts as refused although it is a success code, and its status and body go to the log.
  // When no answer came at all, neither of the two log lines is written.
  const struct {
    ServerCase server;
    bool sent;
    const char* logged;  // null: neither line
  } cases[] = {
      {{"refused", ScriptedReply::json(201, {{"message", "created"}})},
       false,
       "WARNING Email for setting password failed: 201 {'message': 'created'}"},
      {{"offline", ScriptedReply::close()}, false, nullptr},
      {{"time-out", ScriptedReply::hang()}, false, nullptr},
      {{"accepted", std::nullopt}, true, "INFO Email for setting password sent successfully"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server.name);
    reset_between_cases();
    // Emptied here because reset_between_cases leaves the log alone, and the lines of an earlier
    // case would be counted again.
    log.clear();
    if (c.server.reply) server.script("POST", "/auth/password-reset/", *c.server.reply);
    opened();
    tap_named("button_change_pass");
    EXPECT_EQ(label_text("status_label"), "Sending the e-mail for setting a password...");
    // A new status text ends the wait, and so does the closing of the dashboard, after which
    // label_text finds no label.
    ASSERT_TRUE(settle_until([&] {
      return label_text("status_label") != "Sending the e-mail for setting a password...";
    }));
    // The notice is opened by a timer on the test's clock, which moves only when the test advances
    // it.
    clock.advance(0.1);
    settle();
    const widgetry::Popup* notice = top_popup();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title(), "Set Password");
    // The dashboard closes and the user is signed out only when the link was sent; after a failure
    // both stay as they were.
    EXPECT_EQ(is_open("dashboard_popup"), !c.sent);
    EXPECT_EQ(sign_outs.size(), c.sent ? 1u : 0u);
    EXPECT_EQ(message().toStdString(),
              c.sent ? texts::LINK_SENT.english : texts::LINK_NOT_SENT.english);
    // Keeps the lines about the link and compares them as a whole, so a line logged twice or at
    // the wrong level fails too.
    std::vector<std::string> about_the_link;
    for (const std::string& line : log.lines())
      if (line.find("Email for setting password") != std::string::npos)
        about_the_link.push_back(line);
    EXPECT_EQ(about_the_link,
              c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
  }
  const auto sent = server.last_request_to("/auth/password-reset/");
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->json(), (Json{{"email", "mei@example.com"}, {"language", "en"}}));
}

// --- Account deletion -------------------------------------------------------------------------

TEST_F(DashboardActions, AccountDeletionSignsOutOnlyAfterTheServerDeletedTheAccount) {
  // A page with status 200 that is not the server's own answer must not pass for a deletion. The
  // deleting case stands last, since the others need the account.
  const struct {
    ServerCase server;
    const char* said;  // null: deleted
  } cases[] = {
      {{"refused", ScriptedReply::json(403, {{"error", "Not now."}})},
       texts::DELETE_REFUSED.english},
      {{"offline", ScriptedReply::close()}, texts::DELETE_NO_ANSWER.english},
      {{"time-out", ScriptedReply::hang()}, texts::DELETE_NO_ANSWER.english},
      {{"a captive portal's page", ScriptedReply::html(200)}, texts::DELETE_UNCONFIRMED.english},
      {{"deleted", std::nullopt}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server.name);
    reset_between_cases();
    if (c.server.reply) server.script("POST", "/api/account/delete/", *c.server.reply);
    opened();
    tap_named("button_delete");
    settle();
    ASSERT_TRUE(is_open("delete_popup"));
    auto* spinner = find<widgetry::StyledSpinner>("delete_spinner");
    EXPECT_EQ(spinner->text(), "No reason");
    // The shown reason is translated for the server: "Privacy concerns" arrives as
    // "privacy_concern".
    spinner->set_text("Privacy concerns");
    tap_named("button_yes");
    EXPECT_EQ(label_text("delete_label"), "Deleting the account...");
    if (c.said != nullptr) {
      ASSERT_TRUE(settle_until([&] { return label_text("delete_label") == c.said; }));
      EXPECT_TRUE(is_open("delete_popup"));
      EXPECT_TRUE(is_open("dashboard_popup"));
      EXPECT_TRUE(sign_outs.empty());
      EXPECT_EQ(message().toStdString(), c.said);
      // Nothing local is lost.
      EXPECT_TRUE(app().session.get().IS_LOGGED_IN);
      EXPECT_FALSE(app().token_manager->access_token().value_or("").empty());
    } else {
      // Waits for the sign-out rather than for a popup to close, because the sign-out is the last
      // thing the user must not see too early.
      ASSERT_TRUE(settle_until([&] { return !sign_outs.empty(); }));
      EXPECT_EQ(sign_outs, std::vector<bool>{true});
      EXPECT_EQ(message().toStdString(), "Account deleted...");
      EXPECT_EQ(closing_texts.back(), "Account deleted...");
      EXPECT_FALSE(is_open("delete_popup"));
      EXPECT_FALSE(is_open("dashboard_popup"));
    }
  }
  // The world's list is not cleared between rounds, so a size of 1 proves that the failed rounds
  // deleted nothing.
  server.with_world([this](testsupport::FakeWorld& w) {
    ASSERT_EQ(w.account_deletions.size(), 1u);
    EXPECT_EQ(w.account_deletions[0].user_id, user_id);
    EXPECT_EQ(w.account_deletions[0].body, (Json{{"reason", "privacy_concern"},
                                                 {"platform", "linux"},
                                                 {"app_ver", "1.0"},
                                                 {"language", "en"}}));
    EXPECT_EQ(w.account(user_id), nullptr);
  });
}

TEST_F(DashboardActions, AccountDeletionAsksWithAFreshTokenAndCancelSendsNothing) {
  opened("CHN");
  tap_named("button_delete");
  settle();
  EXPECT_EQ(find<widgetry::StyledSpinner>("delete_spinner")->text().toStdString(), "未填写");
  tap_named("button_no");
  settle();
  EXPECT_FALSE(is_open("delete_popup"));
  EXPECT_TRUE(is_open("dashboard_popup"));
  EXPECT_TRUE(server.requests_to("/api/account/delete/").empty());

  // The token held when the dashboard opened has expired since.
  const auto pair = server.issue_tokens(user_id);
  // A negative lifetime makes a token that ran out 60 s ago. Stored with a valid refresh token, it
  // forces a refresh before the deletion can be sent.
  const std::string stale = server.access_token(user_id, std::chrono::seconds(-60));
  app().token_manager->save_tokens(stale, pair.refresh);
  // Lets the debounce of the dashboard's buttons pass, or the second tap on the delete button
  // would be ignored.
  clock.advance(BAR_DEBOUNCE);
  tap_named("button_delete");
  settle();
  // The Chinese reason is sent as the same kind of language-free code, "too_expensive".
  find<widgetry::StyledSpinner>("delete_spinner")->set_text("太贵了");
  tap_named("button_yes");
  ASSERT_TRUE(settle_until([&] { return !sign_outs.empty(); }));
  const auto request = server.last_request_to("/api/account/delete/");
  ASSERT_TRUE(request);
  // The expired token must not be the one that reaches the server.
  EXPECT_NE(request->header("Authorization"), "Bearer " + stale);
  EXPECT_EQ(request->json()["reason"], "too_expensive");
  EXPECT_EQ(message().toStdString(), "账号已删除...");
}

// --- Leaderboard ------------------------------------------------------------------------------

Json leaderboard_answer(int my_id) {
  // Three entries for three rules: Mei's is complete and carries the player's own id, Li's has
  // level 0 and is dropped, and Wu's avatar is a path, which is emptied while the entry stays.
  return {
      {"results_by_category",
       {{"level",
         Json::array(
             {{{"rank", 1},
               {"user_id", my_id},
               {"nickname", "Mei"},
               {"level", 9},
               {"avatar", "avatar_12.png"}},
              {{"rank", 2}, {"nickname", "Li"}, {"level", 0}},
              {{"rank", 3}, {"nickname", "Wu"}, {"level", 4}, {"avatar", "../../secret.png"}}})}}}};
}

leaderboard_ui::LeaderBoardPanel* panel_on(table::GameScreen& root) {
  return root.findChild<leaderboard_ui::LeaderBoardPanel*>();
}

TEST_F(DashboardActions, TheLeaderboardOpensOverTheTableOrSaysWhyNot) {
  // "Data is empty." covers both an empty answer and one whose entries are all invalid, such as
  // rank -1. An error field in the answer outweighs valid entries beside it and gives "Failed to
  // load data."
  const struct {
    ServerCase server;
    const char* message;  // null: the panel opens
  } cases[] = {
      {{"entries", ScriptedReply::json(200, leaderboard_answer(user_id))}, nullptr},
      {{"no entries", std::nullopt}, "Data is empty."},
      {{"only bad entries",
        ScriptedReply::json(200,
                            {{"results_by_category", {{"level", Json::array({{{"rank", -1}}})}}}})},
       "Data is empty."},
      {{"an error with entries",
        ScriptedReply::json(
            200, {{"error", "busy"},
                  {"results_by_category", leaderboard_answer(1)["results_by_category"]}})},
       "Failed to load data."},
      {{"refused", ScriptedReply::json(500, {{"detail", "x"}})}, "Failed to load data."},
      {{"offline", ScriptedReply::close()}, "Failed to load data."},
      {{"time-out", ScriptedReply::hang()}, "Failed to load data."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server.name);
    reset_between_cases();
    // The panel is a child of the table, not a popup, so reset_between_cases does not remove it. A
    // panel left from an earlier case would make the checks for null fail.
    if (auto* old = panel_on(root())) delete old;
    if (c.server.reply) server.script("GET", "/api/leaderboard/", *c.server.reply);
    auto d = opened();
    d->open_leaderboard_panel(false);
    EXPECT_EQ(label_text("status_label"), "Loading the leaderboard...");
    // The dashboard closes whether the leaderboard loads or not, so this wait serves all the
    // cases.
    ASSERT_TRUE(settle_until([&] { return !is_open("dashboard_popup"); }));
    if (c.message != nullptr) {
      EXPECT_EQ(message().toStdString(), c.message);
      EXPECT_EQ(panel_on(root()), nullptr);
    } else {
      auto* panel = panel_on(root());
      ASSERT_NE(panel, nullptr);
      ASSERT_EQ(panel->leaderboard().categories.size(), 1u);
      const auto& entries = panel->leaderboard().categories[0].entries;
      ASSERT_EQ(entries.size(), 2u);     // the level-0 entry is left out
      EXPECT_EQ(entries[1].avatar, "");  // a path is no avatar name
      // One row is marked as the player's own, because one entry carries the signed-in user's id.
      EXPECT_EQ(panel->findChildren<QWidget*>("own_row").size(), 1);
    }
  }
}

TEST_F(DashboardActions, TheLeaderboardSizeComesFromTheGameParametersOrTheBuiltInOne) {
  // The number asked for is 20 both with the built-in parameters and without a ui section; a value
  // of 7 set there must show up in the query.
  const struct {
    const char* name;
    std::function<void(shell::GameParamsRecord&)> change;
    bool around_me;
    const char* target;
  } cases[] = {
      {"built-in", [](shell::GameParamsRecord&) {}, false, "/api/leaderboard/?num_to_show=20"},
      {"the server's", [](shell::GameParamsRecord& p) { p["ui"]["num_leaderboard_entries"] = 7; },
       true, "/api/leaderboard/aroundme/?num_to_show=7"},
      {"no ui section", [](shell::GameParamsRecord& p) { p.erase("ui"); }, false,
       "/api/leaderboard/?num_to_show=20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_between_cases();
    // Starts from the built-in parameters in each round, so the change made by one case does not
    // reach the next.
    app().game.with([&](shell::GameParams& g) {
      g.game_params = shell::builtin_game_params();
      c.change(*g.game_params);
    });
    opened()->open_leaderboard_panel(c.around_me);
    ASSERT_TRUE(settle_until([&] { return !is_open("dashboard_popup"); }));
    // The whole target with its query is compared, and other requests of the dashboard may be in
    // the list as well.
    const auto seen = server.requests();
    const bool found =
        std::any_of(seen.begin(), seen.end(), [&](const auto& r) { return r.target == c.target; });
    EXPECT_TRUE(found) << c.target;
  }
}

// --- Avatar upload ----------------------------------------------------------------------------

std::string write_png(const std::filesystem::path& path) {
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  EXPECT_TRUE(img.save(QString::fromStdString(path.string()), "PNG"));
  return path.string();
}

TEST_F(DashboardActions, AnAvatarIsUploadedOnAWorkerAndShownOrRefusedWithAClearText) {
  const std::string good = write_png(dir / "mine.png");
  std::ofstream(dir / "broken.png") << "not a picture";
  // The last two cases are refused before anything is sent. The header of the huge picture claims
  // 60000 × 60000, which is 3.6 billion pixels against a limit of 40 million; the broken one is
  // plain text under a .png name.
  const struct {
    const char* name;
    std::string file;
    std::optional<ScriptedReply> reply;
    const char* message;
    bool uploaded;
    bool sent;
  } cases[] = {
      {"accepted", good, std::nullopt, "Avatar uploaded successfully.", true, true},
      {"refused", good, ScriptedReply::json(500, {{"detail", "x"}}), "Avatar upload failed.", false,
       true},
      {"offline", good, ScriptedReply::close(), "Avatar upload failed.", false, true},
      {"time-out", good, ScriptedReply::hang(), "Avatar upload failed.", false, true},
      {"too large", testsupport::header_only_png(dir / "huge.png", 60000, 60000), std::nullopt,
       "The picture is too large (40 million pixels at most). Please choose another one.", false,
       false},
      {"broken", (dir / "broken.png").string(), std::nullopt,
       "This file is not a picture that can be read. Please choose another one.", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_between_cases();
    if (c.reply) server.script("POST", "/api/me/avatar/", *c.reply);
    auto d = opened();
    ASSERT_NE(d, nullptr);
    widgetry::RobustImage* avatar = d->avatar_img();
    widgetry::RobustImage* seat = widgets_of(root()).player_img[0];
    ASSERT_TRUE(avatar != nullptr && seat != nullptr);
    // Read again in each round, because the accepted case comes first and changes the pictures
    // that the later ones must leave alone.
    const std::string before = avatar->source().toStdString();
    const std::string seat_before = seat->source().toStdString();
    d->upload_avatar();
    settle();
    auto* picker = find<widgetry::AvatarPicker>("avatar_picker");
    ASSERT_NE(picker, nullptr);
    // Emits the picker's signal directly, in place of a user choosing a file.
    emit picker->chosen(QString::fromStdString(c.file));
    EXPECT_EQ(label_text("status_label"), "Uploading the avatar...");
    ASSERT_TRUE(settle_until([&] { return !is_open("avatar_picker"); }));
    EXPECT_EQ(message().toStdString(), c.message);
    EXPECT_EQ(label_text("status_label").toStdString(), c.message);
    // The dashboard's picture and the one at seat 0 change together, and only after the server
    // accepted the upload.
    EXPECT_EQ(avatar->source().toStdString(), c.uploaded ? c.file : before);
    EXPECT_EQ(seat->source().toStdString(), c.uploaded ? c.file : seat_before);
    // Tells a refusal by the server, which has seen the request, from one made locally, which
    // sends none.
    EXPECT_EQ(server.requests_to("/api/me/avatar/").empty(), !c.sent);
  }
}

// --- Friends panel ----------------------------------------------------------------------------

TEST_F(DashboardActions, TheFriendsPanelOpensATenthOfASecondAfterTheDashboardCloses) {
  app().settings.with([](shell::Settings& s) { s.params.set_nickname("Mei"); });
  opened();
  // The friends button is on the second tab, which must be selected before the button can be
  // tapped.
  find<widgetry::CustomTabbedPanel>("custom_tabs")->select_tab(1);
  settle();
  tap_named("btn_friends");
  // The dashboard is gone at once, but the panel is not asked for until the clock has moved by 0.1
  // s.
  EXPECT_FALSE(is_open("dashboard_popup"));
  EXPECT_TRUE(friends_requests.empty());
  clock.advance(0.1);
  settle();
  ASSERT_EQ(friends_requests.size(), 1u);
  EXPECT_EQ(friends_requests[0].language, "ENG");
  EXPECT_EQ(friends_requests[0].my_nickname, "Mei");
  EXPECT_EQ(friends_requests[0].list_ratio, 0.85);
  auto* panel = root().findChild<QWidget*>("friends_panel");
  ASSERT_NE(panel, nullptr);
  // The panel is placed on the table itself, so it does not depend on the closed dashboard.
  EXPECT_EQ(panel->parentWidget(), &root());
  EXPECT_EQ(widgetry::hints_of(panel).size.x, 0.96);

  // Without a factory the line says so, and nothing is added.
  hooks.make_friends_panel = nullptr;
  // Called directly, since the dashboard with its button is already closed.
  initialize_friend_panel(app(), hooks);
  clock.advance(0.1);
  settle();
  EXPECT_EQ(message().toStdString(), "The friends panel cannot be opened now.");
  // The one panel found is still the one from the first half of the test.
  EXPECT_EQ(root().findChildren<QWidget*>("friends_panel").size(), 1);
}

}  // namespace
}  // namespace tarnwick::dashboard::testing
