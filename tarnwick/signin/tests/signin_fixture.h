// The fixture of the sign-in tests: a fake game server with one account, the shell's state wired
// to it (token manager over an in-memory store, API client, plain requests, settings in a
// temporary folder), a Signin whose hooks record what the table would show, and the virtual
// clock. settle() turns the event loop and the clock until a condition holds.
#pragma once

#include <tarnwick/signin/signin.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/gui_app.h>
#include <testsupport/log_capture.h>
#include <testsupport/temp_dir.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarnwick::signin::testing {

// The presence channel as the sign-in drives it, called from workers.
struct PresenceLog {
  std::vector<std::string> calls() const;
  void add(std::string call);
  mutable std::mutex mutex;
  std::vector<std::string> entries;
};

// A blocking request as a browser or the start-up worker would send it: off the GUI thread, which
// the HTTP layer refuses to block.
inline services::http::Response send_from_worker(services::http::HttpClient& http,
                                                 services::http::Request request) {
  return std::async(std::launch::async,
                    [&http, request = std::move(request)] { return http.send(request); })
      .get();
}

class SigninTest : public testsupport::GuiTest {
 protected:
  SigninTest();
  ~SigninTest() override;

  // Turns the event loop, and the virtual clock a millisecond at a time, until `done` holds or
  // the guard (thousands of turns) ends a test that would otherwise hang.
  bool settle(const std::function<bool()>& done);
  // A few hundred turns, for a test that checks that nothing (more) happens.
  void drain();
  // Settles until the sign-in's queue of server work is empty.
  bool settle_jobs();
  // A valid token pair of the account in the token manager, as after an earlier run.
  void store_tokens(std::chrono::seconds access_lifetime = std::chrono::seconds(300));
  void set_language(const std::string& language);
  std::string last_message() const { return messages.empty() ? "" : messages.back(); }
  bool signed_in() const { return state.session.get().IS_LOGGED_IN; }

  testsupport::VirtualClock clock;
  testsupport::FakeGameServer server;
  testsupport::TempDir dir;
  std::shared_ptr<services::http::HttpClient> http = std::make_shared<services::http::HttpClient>();
  shell::AppState state;
  int user_id = 0;

  // What the hooks saw.
  std::vector<std::string> messages;
  AccountControls controls;
  int seat_refreshes = 0;
  int warning_ok_enabled = 0;
  std::vector<std::string> opened_urls;
  PresenceLog presence;
  std::chrono::sys_days today = std::chrono::sys_days{std::chrono::year{2024} / 5 / 20};

  testsupport::LogCapture log{spdlog::level::debug};
  std::unique_ptr<Signin> signin;
};

}  // namespace tarnwick::signin::testing
