/*
 * Runs the settings' Apply and the language switch against a fake server and checks what goes over
 * the wire. The fixture points the application at the server, starts the service clients and shows
 * a table; a test then signs in or leaves that out. Requests finish in the background, so the
 * tests pump the event loop and the virtual clock until a log line or request appears.
 */
#include <services/host/service_host.h>
#include <tarnwick/settings/language_switch.h>
#include <tarnwick/settings/settings_actions.h>
#include <tarnwick/settings/settings_popup.h>
#include <tarnwick/settings/tests/settings_fixture.h>
#include <testsupport/clock/pump.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/log_capture.h>
#include <testsupport/memory_token_store.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using tarnwick::settings::testing::SettingsTest;

// Apply and the language switch against the fake game server, signed in or not.
class ProfileUpdateTest : public SettingsTest {
 protected:
  ProfileUpdateTest() {
    server.start();
    user_id = server.add_account("mei@example.com", "correct horse", "Mei");
    // Replaces the address the base fixture put in, and has to come before the clients are
    // started, so that every address used is the fake server's.
    app().facts.endpoints.SITE_BASE_URL = server.base_url();
    app().facts.endpoints.API_BASE_URL = server.api_base_url();
    auto host = std::make_shared<services::ServiceHost>();
    services::ClientOptions clients;
    clients.api_base_url = server.api_base_url();
    clients.platform_name = "linux";
    clients.store = std::make_unique<testsupport::MemoryTokenStore>();
    host->start_clients(std::move(clients));
    app().adopt_services(std::move(host));
    show_table();
  }
  // This body runs before the members and the base fixture are destroyed, so the services stop
  // while the server, the clock and the storage still exist. The job runner is set through a free
  // function and would outlive the test, hence the reset.
  ~ProfileUpdateTest() override {
    app().stop_services();
    backendlink::set_job_runner({});
  }

  // Both halves are needed: the tokens let requests be authorised, and the session flag is what
  // marks the user as signed in.
  void sign_in() {
    const auto pair = server.issue_tokens(user_id);
    app().token_manager->save_tokens(pair.access, pair.refresh);
    app().session.with([](tarnwick::shell::SessionState& s) { s.IS_LOGGED_IN = true; });
  }

  // Turns the event loop and the clock until `done` holds (bounded).
  bool settle_until(const std::function<bool()>& done) {
    return testsupport::pump_until(clock, done);
  }

  testsupport::FakeGameServer server;
  int user_id = 0;
  testsupport::LogCapture log{spdlog::level::info};
};

TEST_F(ProfileUpdateTest, ApplySignedInSendsLanguageOwnAvatarAndNickname) {
  sign_in();
  auto st = tarnwick::settings::open_settings_popup(app(), settings_hooks);
  if (QLineEdit* name = st->name_input.data()) name->setText(QStringLiteral("小梅"));
  tarnwick::settings::select_avatar(app(), settings_hooks,
                                    app().facts.avatar_path / "avatar_12.png", 0);
  // Seat 1 gets a picture too, to prove that only the picture of seat 0, the user's own, is sent.
  tarnwick::settings::select_avatar(app(), settings_hooks,
                                    app().facts.avatar_path / "avatar_13.png", 1);
  tarnwick::settings::apply_settings(*st);
  // Waits for the log line instead of the request, since the line is written only once the server
  // has answered.
  ASSERT_TRUE(settle_until([&] { return log.contains("The server took the profile settings."); }));
  const auto request = server.last_request_to("/api/profile/update/");
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->method, "PATCH");
  // The language goes out as the preferred-language code "en", not as the interface code "ENG".
  EXPECT_EQ(request->json(),
            (nlohmann::ordered_json{
                {"language", "en"}, {"avatar", "avatar_12.png"}, {"nickname", "小梅"}}));
}

TEST_F(ProfileUpdateTest, TheLanguageSwitchSignedInTellsTheServer) {
  sign_in();
  tarnwick::settings::change_gui_language(app(), settings_hooks);
  // The request must have arrived before it is read below; the log line needs a wait of its own,
  // because the answer comes later.
  ASSERT_TRUE(
      settle_until([&] { return server.last_request_to("/api/profile/update/").has_value(); }));
  EXPECT_EQ(server.last_request_to("/api/profile/update/")->json(),
            (nlohmann::ordered_json{{"language", "zh-hans"}}));
  EXPECT_TRUE(settle_until(
      [&] { return log.contains("The server took the preferred language zh-hans."); }));
}

TEST_F(ProfileUpdateTest, SignedOutNothingIsSent) {
  auto st = tarnwick::settings::open_settings_popup(app(), settings_hooks);
  tarnwick::settings::apply_settings(*st);
  tarnwick::settings::change_gui_language(app(), settings_hooks);
  // There is no event to wait for when nothing should happen, so the loop turns a fixed 300 times
  // and moves the clock by 0.3 seconds in all.
  for (int turn = 0; turn < 300; ++turn) {
    QCoreApplication::processEvents();
    clock.advance(0.001);
  }
  // Counts requests to any path, so a stray call elsewhere fails the test as well. The switch
  // itself must still be stored locally.
  EXPECT_EQ(server.request_count(), 0u);
  EXPECT_EQ(stored().at("language"), "CHN");
}

}  // namespace
