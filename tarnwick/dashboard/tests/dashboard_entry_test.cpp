/*
 * Drives the ways into the dashboard from end to end: a fake game server answers the requests, a
 * clock moved by hand releases the delayed steps, and the table's message label and the open
 * popups show the outcome. A test arranges the session, the tokens and the scripted replies first,
 * then starts the entry directly or through a table button and turns the event loop until things
 * settle. The sign-in popup and the friends panel are recording hooks, so their counter and
 * request list tell what the entry asked for.
 */
#include <tarnwick/dashboard/dashboard_texts.h>
#include <tarnwick/dashboard/friends_entry.h>
#include <tarnwick/dashboard/tests/dashboard_fixture.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/settings/language_switch.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <testsupport/fakeserver/fake_world.h>
#include <widgetry/custom_tabbed_panel.h>
#include <widgetry/rounded_label.h>

#include <gtest/gtest.h>

namespace tarnwick::dashboard::testing {
namespace {

using table::testing::widgets_of;
using testsupport::ScriptedReply;

// All cases run in one fixture, one after another, so what a case leaves behind has to be undone
// before the next one starts.
TEST_F(DashboardTest, TheLoadingTextIsReplacedByTheOutcomeOnEveryPath) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    EntryCheck check;
    const char* message;
  };
  const Case cases[] = {
      {"offline", [this] { server.script("GET", "/health/", ScriptedReply::close()); },
       EntryCheck::offline, "Unable to read user data."},
      {"signed out", [] {}, EntryCheck::signed_out, "Please log in first to access the dashboard."},
      {"no access token",
       [this] { app().session.with([](shell::SessionState& s) { s.IS_LOGGED_IN = true; }); },
       EntryCheck::no_token,
       "Your sign-in has expired. Please log in again to open the dashboard."},
      {"no profile",
       [this] {
         // Signed in with a good token, so that the entry gets past the session and token checks
         // and fails at the profile request alone.
         sign_in();
         server.script("GET", "/api/dataprofile/", ScriptedReply::json(500, {{"detail", "x"}}));
       },
       EntryCheck::no_profile, "Your profile could not be loaded. Please try again later."},
      {"profile time-out",
       [this] {
         // The reply never comes, so the client's own time-out of 1000 ms, set in the fixture,
         // ends the request. The outcome is the same as for the 500 answer.
         sign_in();
         server.script("GET", "/api/dataprofile/", ScriptedReply::hang());
       },
       EntryCheck::no_profile, "Your profile could not be loaded. Please try again later."},
      {"opened", [this] { sign_in(); }, EntryCheck::opened, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to signed out, without tokens or scripted replies. Without this the tokens saved for
    // "no profile" would still be there, and a failing profile reply would spoil "opened".
    server.clear_scripts();
    app().session.with([](shell::SessionState& s) { s.IS_LOGGED_IN = false; });
    app().token_manager->clear_tokens();
    c.arrange();
    initialize_dashboard(app(), hooks);
    // Read before the event loop turns: the loading text is set within the call itself, while the
    // outcome waits for OPEN_DELAY to pass on the clock.
    EXPECT_EQ(message(), "Loading dashboard...");
    clock.advance(OPEN_DELAY);
    // Waits for a change of text and not for a particular one, because "opened" ends with an empty
    // message.
    ASSERT_TRUE(settle_until([&] { return message() != "Loading dashboard..."; }));
    EXPECT_EQ(message().toStdString(), c.message);
    EXPECT_EQ(is_open("dashboard_popup"), c.check == EntryCheck::opened);
    for (auto* popup : open_popups()) popup->dismiss();
    settle();
  }
  // The signed-out path opened the sign-in popup once.
  EXPECT_EQ(login_popups, 1);
}

TEST_F(DashboardTest, OfflineShowsTheWarningATenthOfASecondLaterAndNoSignInPrompt) {
  server.script("GET", "/health/", ScriptedReply::close());
  // Nobody has signed in here, and still the outcome is offline: the failed health request decides
  // before the session is looked at.
  open_dashboard("CHN");
  EXPECT_EQ(last_check, EntryCheck::offline);
  EXPECT_EQ(message().toStdString(), "无法读取用户数据。");
  EXPECT_TRUE(open_popups().empty());
  clock.advance(0.1);
  settle();
  ASSERT_EQ(open_popups().size(), 1u);
  EXPECT_EQ(top_popup()->title().toStdString(), "没有连接网络");
  EXPECT_EQ(login_popups, 0);
}

TEST_F(DashboardTest, TheDashboardShowsTheProfileTheRecordsAndTheBarInItsLanguage) {
  sign_in();
  // Changed on the server before the dashboard opens, because the profile fetched on opening
  // decides: false makes the sign-in method "oauth" and the button offer to set a password.
  server.with_world([this](testsupport::FakeWorld& w) {
    w.account(user_id)->profile["has_usable_password_flag"] = false;
  });
  auto dashboard = open_dashboard("CHN");
  ASSERT_NE(dashboard, nullptr);
  EXPECT_EQ(app().session.get().LOGGED_IN_METHOD, "oauth");
  EXPECT_EQ(dashboard->profile().user_email, "mei@example.com");
  EXPECT_EQ(dashboard->profile().my_user_id, user_id);
  EXPECT_EQ(find<widgetry::Label>("welcome_label")->text().toStdString(), "你好, Mei!");
  EXPECT_EQ(find<widgetry::Label>("button_change_pass")->text().toStdString(), "设置密码");
  auto* tabs = find<widgetry::CustomTabbedPanel>("custom_tabs");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tab_names(), (QStringList{"游戏数据", "好友管理"}));
  EXPECT_EQ(tabs->selected_tab_index(), 0);
  const QString stats = find<widgetry::Label>("stats_label")->text();
  // Six record lines joined by newlines with none after the last, hence five.
  EXPECT_EQ(stats.count('\n'), 5);
  EXPECT_TRUE(stats.startsWith(QStringLiteral("当前等级: ")));
  // The bar from left to right.
  auto* bar = find<widgetry::Container>("button_close_bar");
  QStringList names;
  for (QWidget* w : bar->managed_children()) names << w->objectName();
  EXPECT_EQ(names, (QStringList{"button_feedback", "button_change_pass", "button_delete",
                                "button_close"}));
  EXPECT_EQ(message(), "");
  tap_named("button_close");
  settle();
  EXPECT_FALSE(is_open("dashboard_popup"));
  EXPECT_EQ(message(), "");
}

TEST_F(DashboardTest, OnIosTheBarHasNoDeleteButton) {
  // Set before the dashboard opens. Of the four buttons the bar has on linux, the delete button
  // drops out and three remain.
  app().facts.PLAT_FORM = "ios";
  sign_in();
  ASSERT_NE(open_dashboard(), nullptr);
  EXPECT_EQ(find<QWidget>("button_delete"), nullptr);
  EXPECT_EQ(find<widgetry::Container>("button_close_bar")->managed_children().size(), 3u);
}

TEST_F(DashboardTest, TheTableButtonsReachTheEntries) {
  sign_in();
  // A failed ASSERT in here leaves only the lambda, and the test goes on after the call.
  const auto press = [this](const char* name) {
    auto* button = root().findChild<widgetry::RoundedButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->setEnabled(true);  // as the sign-in's account controls leave it
    // The signal is emitted directly, so the binding is tested without a mouse event or the
    // button's place on the screen.
    emit button->released();
  };
  press("dashboard_button");
  EXPECT_EQ(message(), "Loading dashboard...");
  clock.advance(OPEN_DELAY);
  ASSERT_TRUE(settle_until([&] { return is_open("dashboard_popup"); }));
  for (auto* popup : open_popups()) popup->dismiss();
  press("friend_button");
  clock.advance(0.1);
  settle();
  EXPECT_EQ(friends_requests.size(), 1u);
}

TEST_F(DashboardTest, ALanguageSwitchedWhileSignedOutIsTheOneLanguageAfterTheSignIn) {
  settings::change_gui_language(app(), settings_hooks);
  // The switch starts from English. The later checks depend on this, since the account's profile
  // would otherwise bring the same language.
  ASSERT_EQ(app().settings.get().language, "CHN");
  sign_in();  // the account's profile on the server says "en"
  ASSERT_NE(open_dashboard(app().settings.get().language), nullptr);
  EXPECT_EQ(app().settings.get().language, "CHN");
  EXPECT_EQ(app().settings.get().params.record().at("language"), "CHN");
  EXPECT_EQ(top_popup()->title().toStdString(), texts::TITLE.in(true));
  // The server learns the language the user chose.
  ASSERT_TRUE(
      settle_until([&] { return server.last_request_to("/api/profile/update/").has_value(); }));
  // The server has its own language codes: "CHN" in the settings goes out as "zh-hans".
  EXPECT_EQ(server.last_request_to("/api/profile/update/")->json().value("language", ""),
            "zh-hans");
  initialize_friend_panel(app(), hooks);
  clock.advance(0.1);
  settle();
  ASSERT_FALSE(friends_requests.empty());
  EXPECT_EQ(friends_requests.back().language, "CHN");

  // The next switch turns everything to English together.
  settings::change_gui_language(app(), settings_hooks);
  const table::TableWidgets& w = widgets_of(root());
  // A copy, so it must be taken after the switch; one taken earlier would still hold the Chinese
  // texts.
  const shell::LanguageTexts texts = app().texts.get();
  EXPECT_EQ(app().settings.get().language, "ENG");
  EXPECT_EQ(w.new_button->text().toStdString(), texts.get_text("new_button_text"));
  EXPECT_EQ(w.player_name_label[1]->text().toStdString(), texts.get_text("player_name_text") + "1");
  EXPECT_EQ(titles.back().toStdString(), texts.get_text("window_title"));
}

}  // namespace
}  // namespace tarnwick::dashboard::testing
