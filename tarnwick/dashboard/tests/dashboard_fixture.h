// The fixture of the dashboard tests: the settings fixture's state and single-player table, a
// fake game server with one signed-in account, the service host over it (short time-outs), and
// hooks that record the sign-outs, the sign-in popups and the friends panels asked for.
#pragma once

#include <tarnwick/dashboard/dashboard_entry.h>
#include <tarnwick/dashboard/dashboard_hooks.h>
#include <tarnwick/settings/tests/settings_fixture.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/log_capture.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::dashboard::testing {

class DashboardTest : public settings::testing::SettingsTest {
 protected:
  DashboardTest();
  ~DashboardTest() override;

  // Tokens of the account in the token manager and the session signed in.
  void sign_in(std::chrono::seconds access_lifetime = std::chrono::seconds(300));
  // Turns the event loop and the clock until `done` holds (bounded, a few seconds).
  bool settle_until(const std::function<bool()>& done);
  // The entry's checks in `language` and the dashboard they open (null when they did not).
  std::shared_ptr<Dashboard> open_dashboard(const std::string& language = "ENG");
  EntryCheck last_check = EntryCheck::no_profile;
  QString message() const;
  // Taps the named widget of the newest popup that has one; fails the test when there is none.
  void tap_named(const char* name);
  bool is_open(const char* popup_name) const;
  // The table built again, its buttons bound as the application binds them, to `hooks` as they
  // are now.
  void show_table_with_hooks();

  testsupport::FakeGameServer server;
  // What the dashboard is handed: they record what they are asked.
  DashboardHooks hooks;
  int user_id = 0;
  std::vector<bool> sign_outs;             // account_deleted of each sign-out
  std::vector<std::string> closing_texts;  // and the text it was to close with
  int login_popups = 0;
  std::vector<FriendsPanelRequest> friends_requests;
  testsupport::LogCapture log{spdlog::level::info};
};

}  // namespace tarnwick::dashboard::testing
