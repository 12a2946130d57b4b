/*
 * Runs the application with its real wiring against a fake server and follows the signed-in state
 * from stored tokens through a kick, a refused refresh, pause, resume and shutdown. start_wired
 * composes the parts and brings the table up; a test then acts through a button, a channel or the
 * token manager. Effects cross threads and sockets, so the tests poll for them, with settle moving
 * the virtual clock meanwhile, and compare the session, the widgets and the fake server's record.
 */
#include <tarnwick/app/app_wiring.h>
#include <tarnwick/app/online_wiring.h>
#include <tarnwick/app/tests/app_start_fixture.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/signin/login_popup.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <testsupport/clock/eventually.h>
#include <testsupport/fakeserver/fake_channels.h>
#include <testsupport/fakeserver/fake_tables.h>

#include <QTest>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace {

using tarnwick::table::testing::widgets_of;
using namespace std::chrono_literals;
using tarnwick::app::AppWiring;
using tarnwick::table::GameScreen;
using testsupport::eventually;
using testsupport::FakeChannel;

// The program's own composition: the load with the wiring's hooks, the sign-in after it, and the
// application with the wiring's hooks, against the fake server and its channels.
class AppWiringTest : public tarnwick::app::testing::AppStartTest {
 protected:
  // The application goes before the wiring whose hooks it was given, and the services stop while
  // the wiring still exists. The state stays for the base destructor, because the wiring refers to
  // it; that destructor then calls stop_services a second time. The tables were built on the
  // channels, so they are released first.
  ~AppWiringTest() override {
    app.reset();
    if (state) state->stop_services();
    wiring.reset();
    tables.reset();
  }

  // A returning user's tokens are stored when `signed_in`.
  void start_wired(Server server, bool signed_in) {
    // Made ahead of the load because its hooks take part in it. The channels, too, are attached
    // before load() starts the fake server.
    wiring = std::make_unique<AppWiring>(state_slot());
    if (server == Server::answering) channels = std::make_unique<testsupport::FakeChannels>(fake);
    load(server, false, false, wiring->load_hooks());
    if (signed_in) {
      // The tokens go in between the load, which fills the state with its token manager, and
      // after_load, so they are already stored when the sign-in looks for them.
      const int user = fake.add_account("mei@example.com", "pw-123456", "Mei");
      const auto tokens = fake.issue_tokens(user);
      state->token_manager->save_tokens(tokens.access, tokens.refresh);
    }
    wiring->after_load();
    make_app(wiring->app_hooks());
    start();
    run_worker_to_table(1.0);
  }

  // The wiring is made before the state's load; it keeps a reference to the state the load fills.
  tarnwick::shell::AppState& state_slot() {
    // load() makes a state only when there is none, so it fills this one. Calling this again would
    // destroy the object the wiring refers to.
    state = std::make_unique<tarnwick::shell::AppState>();
    return *state;
  }

  // Turns the event loop and the virtual clock until `done` holds.
  bool settle(const std::function<bool()>& done) {
    // Each poll moves the clock by 0.01 s, so a hundred polls cover one virtual second. A test
    // that depends on an exact moment has to advance the clock itself.
    return eventually([&] {
      clock.advance(0.01);
      return done();
    });
  }

  void release(widgetry::RoundedButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }

  bool signed_in() const { return state->session.get().IS_LOGGED_IN; }
  QString login_caption() const { return widgets_of(table_root()).login_button->text(); }
  QString text(const char* key) const {
    return QString::fromStdString(state->texts.get().get_text(key));
  }

  std::unique_ptr<testsupport::FakeChannels> channels;
  std::unique_ptr<testsupport::FakeTables> tables;
  std::unique_ptr<AppWiring> wiring;
};

TEST_F(AppWiringTest, AReturningUserStartsSignedInWithThePresenceChannelOpen) {
  start_wired(Server::answering, true);
  EXPECT_TRUE(signed_in());
  ASSERT_NE(table_root(), nullptr);
  EXPECT_EQ(login_caption(), text("logout_button_text"));
  EXPECT_TRUE(load_enabled());
  EXPECT_TRUE(widgets_of(table_root()).dashboard_button->isEnabled());
  EXPECT_EQ(fake.requests_to("/api/gameparams/").size(), 1u) << "loaded once, by the worker";
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, 10s));
  const auto handshakes = channels->handshakes(FakeChannel::presence);
  EXPECT_FALSE(handshakes.back().query.at("session_id").empty())
      << "the session the start activated";
}

TEST_F(AppWiringTest, WithoutTokensTheStartStaysSignedOutAndOpensNoChannel) {
  start_wired(Server::answering, false);
  EXPECT_FALSE(signed_in());
  EXPECT_EQ(login_caption(), text("login_button_text"));
  // The start-up worker has ended by now, so an activation request made by it would already be on
  // record.
  EXPECT_TRUE(fake.requests_to("/api/session/activate/").empty());
  EXPECT_TRUE(channels->handshakes(FakeChannel::presence).empty());
}

TEST_F(AppWiringTest, AKickByANewerLoginSignsTheUserOutAndSaysWhy) {
  start_wired(Server::answering, true);
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, 10s));
  // The server's count of open channels and the client's own flag change on different sides of the
  // socket, so both are awaited before the close is sent.
  ASSERT_TRUE(settle([&] { return state->ws_mgr->is_connected(); }));
  EXPECT_EQ(widgets_of(table_root()).player_name_label[0]->text(), QStringLiteral("Mei"));
  // The client takes close code 4001 as final: it signs out, opens the popup and does not
  // reconnect, which is why the handshake count at the end is still 1.
  channels->close(FakeChannel::presence, 4001, "replaced");
  ASSERT_TRUE(settle([&] { return !signed_in(); }));
  EXPECT_EQ(login_caption(), text("login_button_text"));
  EXPECT_FALSE(widgets_of(table_root()).dashboard_button->isEnabled());
  EXPECT_FALSE(widgets_of(table_root()).friend_button->isEnabled());
  widgetry::Popup* popup = open_popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->title(), QStringLiteral("Multiple Login"));
  // The session flag falls before the rest of the sign-out is sure to be done, so the request, the
  // stored tokens and the notice each get a wait of their own.
  ASSERT_TRUE(settle([&] { return !fake.requests_to("/api/logout/").empty(); }));
  ASSERT_TRUE(settle([&] { return state->token_manager->refresh_token().value_or("").empty(); }));
  ASSERT_TRUE(settle([&] { return message_line() == QStringLiteral("Logged out."); }))
      << "the sign-in's notice reaches the message line";
  EXPECT_EQ(widgets_of(table_root()).player_name_label[0]->text(),
            QString::fromStdString(
                state->settings.get().params.record().at("nickname").get<std::string>()))
      << "the own seat shows the default settings again";
  // Backs the check above: were the stored nickname itself "Mei", that check would pass although
  // the seat had not changed.
  EXPECT_NE(widgets_of(table_root()).player_name_label[0]->text(), QStringLiteral("Mei"));
  EXPECT_EQ(channels->handshakes(FakeChannel::presence).size(), 1u) << "ended for good";
}

// The server forgets the session while the user sits at an online table: the next refresh is
// refused, and the user is signed out where it shows, and leaves the table.
TEST_F(AppWiringTest, ARefusedRefreshSignsTheUserOutVisiblyAndLeavesTheOnlineTable) {
  start_wired(Server::answering, true);
  tables = std::make_unique<testsupport::FakeTables>(fake, *channels);
  tarnwick::online::OnlineTable& table = app->online()->table();
  table.enter(std::nullopt, true);
  // The entry is complete only when the table id, the shown screen and the server's channel count
  // agree; a refusal before that would meet a half-entered table.
  ASSERT_TRUE(settle([&] {
    return table.state().table_id && app->sm->current() == QStringLiteral("multi_player") &&
           channels->open_connections(FakeChannel::table) == 1;
  }));

  // Scripted after the entry, so that a refresh during the start cannot use up the single refused
  // reply.
  fake.script_once("POST", "/api/token/refresh/",
                   testsupport::ScriptedReply::json(401, {{"detail", "Token is invalid"}}));
  // As a channel's reconnection or a server call asks for it, off the GUI thread.
  std::thread([&] { state->token_manager->refresh_access_token(); }).join();

  // The join above blocked the GUI thread until the refresh had returned, so whatever the refresh
  // posted to that thread is delivered only now, while settle turns the event loop.
  ASSERT_TRUE(settle([&] { return !signed_in(); }));
  EXPECT_EQ(login_caption(), text("login_button_text"));
  EXPECT_FALSE(widgets_of(&app->single_player_table()).dashboard_button->isEnabled());
  EXPECT_FALSE(widgets_of(&app->single_player_table()).friend_button->isEnabled());
  // Without a token the server cannot be told; the table is left on this side all the same.
  ASSERT_TRUE(settle([&] {
    return !table.state().table_id && table.channel() == nullptr &&
           app->sm->current() == QStringLiteral("single_player") &&
           channels->open_connections(FakeChannel::table) == 0;
  }));
  ASSERT_TRUE(settle([&] { return message_line() == QStringLiteral("Logged out."); }))
      << message_line().toStdString();
  EXPECT_EQ(channels->handshakes(FakeChannel::presence).size(), 1u) << "ended for good";
}

TEST_F(AppWiringTest, TheAccountButtonOpensTheSignInPopupOrTheSignOutConfirmation) {
  start_wired(Server::unreachable, false);
  clock.advance(0.5);  // the slide ends
  release(widgets_of(table_root()).login_button);
  widgetry::Popup* popup = open_popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(popup->findChild<QWidget*>(QStringLiteral("button_login")), nullptr);
  popup->dismiss();
  // Only the flag is set, with no tokens or server behind it, because the button's choice of popup
  // depends on the flag alone here.
  state->session.with([](tarnwick::shell::SessionState& s) { s.IS_LOGGED_IN = true; });
  // Puts the second release outside the debounce time, so it is not dropped as a repeat of the
  // first.
  clock.advance(tarnwick::signin::SIGN_IN_DEBOUNCE);
  release(widgets_of(table_root()).login_button);
  popup = open_popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(popup->findChild<QWidget*>(QStringLiteral("button_yes")), nullptr);
}

TEST_F(AppWiringTest, PauseClosesThePresenceChannelAndResumeOpensItAgain) {
  start_wired(Server::answering, true);
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, 10s));
  EXPECT_TRUE(app->on_pause());
  // The close has to reach the server before the resume; otherwise the old connection could
  // satisfy the last wait for one open channel. The second handshake shows that the channel is a
  // new one.
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 0, 10s));
  EXPECT_TRUE(app->on_resume());
  ASSERT_TRUE(channels->wait_for_handshakes(FakeChannel::presence, 2, 10s));
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, 10s));
}

TEST_F(AppWiringTest, TheStopEndsTheChannelThenTheServices) {
  start_wired(Server::answering, true);
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, 10s));
  app->shutdown();
  EXPECT_EQ(state->ws_mgr, nullptr);
  EXPECT_EQ(state->api_client, nullptr);
  // The server records the close after the client's thread has ended.
  ASSERT_TRUE(channels->wait_for_closes(FakeChannel::presence, 1, 10s));
  // 1000 is the WebSocket code for a normal closure: the client ended the channel itself instead
  // of letting the connection drop.
  EXPECT_EQ(channels->close_codes(FakeChannel::presence), (std::vector<int>{1000}));
}

}  // namespace
