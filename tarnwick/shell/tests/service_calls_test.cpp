// The shell's operations over the real API client against the fake game server.
#include <services/backendlink/run_async.h>
#include <tarnwick/shell/gui_language.h>
#include <tarnwick/shell/service_calls.h>
#include <tarnwick/shell/tests/shell_fixtures.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/temp_dir.h>

#include <QCoreApplication>
#include <QThread>

#include <nlohmann/json.hpp>

#include <mutex>

#include <gtest/gtest.h>

namespace {

using tarnwick::shell::AppState;

// Joins a full AppState to a fake game server through the real clients, with its own folders for
// each test. Tests start signed out and call sign_in() when they need an answer that requires an
// account.
class ServiceCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server.start(), 0);
    // The addresses are known only after the server has started, which is why they are filled in
    // here.
    state.facts.endpoints = {server.base_url(), server.api_base_url(),
                             server.base_url() + "/version/"};
    std::filesystem::create_directories(dir / "home");
    state.storage = std::make_unique<tarnwick_storage::Storage>(dir / "data");
    state.storage->ensure_dir();
    auto host = std::make_shared<services::ServiceHost>();
    services::ClientOptions clients;
    clients.api_base_url = server.api_base_url();
    clients.platform_name = "linux";
    clients.folders = {dir / "home", dir / "data"};
    host->start_clients(std::move(clients));
    // The host is adopted once its clients have started; sign_in() depends on this, as it uses the
    // token manager through the state.
    state.adopt_services(std::move(host));
    state.settings.with([](tarnwick::shell::Settings& s) {
      s.params = tarnwick::shell::params_default("/m.ogg");
      s.avatar_files = tarnwick::shell::avatar_files_default();
    });
  }
  void TearDown() override {
    EXPECT_TRUE(state.stop_services());
    // The job runner is set apart from the state, so it is cleared here and not carried over into
    // the next test.
    backendlink::set_job_runner({});
  }

  // Skips the login request: the server issues the tokens directly. Both the token manager and the
  // session flag are set, so that the clients and the shell agree on being signed in. Must run
  // before stop_services(), which sets token_manager to null.
  void sign_in() {
    const int id = server.add_account("mei@example.org", "secret-pass", "Mei");
    const auto tokens = server.issue_tokens(id);
    state.token_manager->save_tokens(tokens.access, tokens.refresh);
    state.session.with([](tarnwick::shell::SessionState& s) { s.IS_LOGGED_IN = true; });
  }

  testsupport::TempDir dir;
  testsupport::FakeGameServer server;
  testsupport::VirtualClock clock;
  AppState state;
};

TEST_F(ServiceCallsTest, GameParametersOnlyOnceSignedInAndMergedOverTheDefaults) {
  tarnwick::shell::set_game_parameters(state);
  EXPECT_EQ(state.game.get().tunables, tarnwick::shell::Tunables{});  // no token: no answer

  sign_in();
  tarnwick::shell::set_game_parameters(state);
  const auto g = state.game.get();
  EXPECT_EQ(g.tunables.NUM_TRICKS_TO_SHOW, 20);  // the built-in "game" values stay
  EXPECT_EQ(g.tunables.MAX_LOAD_COUNT, 6);
  EXPECT_TRUE((*g.game_params)["video"]["eng"].is_object());  // a section the server left out
  // The values above equal the built-in ones, so they alone would not show that anything was
  // fetched; the recorded request does.
  ASSERT_TRUE(server.last_request_to("/api/gameparams/"));
}

TEST_F(ServiceCallsTest, ProfileAvatarRepairAndLanguageReachTheServer) {
  sign_in();
  // No callback is passed here, unlike in the tests with a recorder, so the repaired name goes out
  // through the real API client.
  tarnwick::shell::update_local_params(state, {{"avatar", "C:\\pics\\avatar_3.png"}});
  const auto update = server.last_request_to("/api/profile/update/");
  ASSERT_TRUE(update);
  // The update carries the repaired avatar alone, so other profile fields on the server are not
  // overwritten.
  EXPECT_EQ(update->json(), (nlohmann::ordered_json{{"avatar", "avatar_3.png"}}));
  EXPECT_EQ(state.storage->load_params()->at("avatar_files")[0], "avatar_3.png");

  // Drops the avatar update from the log, so that the count of one below refers to the language
  // alone.
  server.clear_requests();
  state.settings.with([](tarnwick::shell::Settings& s) { s.preferred_language = "zh-hans"; });
  EXPECT_TRUE(tarnwick::shell::push_preferred_language(state));
  const auto pushed = server.requests_to("/api/profile/update/");
  ASSERT_EQ(pushed.size(), 1u);
  EXPECT_EQ(pushed[0].json(), (nlohmann::ordered_json{{"language", "zh-hans"}}));
}

// Signed in, a language switch probes the server and sends the preferred language, both on a
// worker; signed out it sends nothing at all.
TEST_F(ServiceCallsTest, ALanguageSwitchReachesTheServerFromAWorker) {
  tarnwick::shell::testing::write_assets(dir / "assets");
  state.facts.language_file_chn = (dir / "assets/locales/language_chn.json").string();
  state.facts.language_file_eng = (dir / "assets/locales/language_eng.json").string();
  std::vector<bool> on_gui_thread;
  std::mutex mutex;
  // Wraps the existing sender to note the thread of each request. The capture copies the old
  // sender before the assignment replaces it; calling state.send inside would make the function
  // call itself without end. The mutex is needed because the requests come from worker threads.
  state.send = [&, send = state.send](const services::http::Request& request) {
    {
      std::lock_guard lock(mutex);
      on_gui_thread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    }
    return send(request);
  };

  tarnwick::shell::set_gui_language(state, "CHN");
  // The wait comes before the check, since a request still under way on a worker would otherwise
  // go unnoticed.
  ASSERT_TRUE(backendlink::wait_for_async_calls(std::chrono::seconds(5)));
  EXPECT_TRUE(server.requests().empty()) << "signed out: neither probe nor update";

  sign_in();
  tarnwick::shell::set_gui_language(state, "CHN");
  // The setting changes at once, before the worker is done, so the interface does not wait for the
  // server.
  EXPECT_EQ(state.settings.get().language, "CHN");
  ASSERT_TRUE(backendlink::wait_for_async_calls(std::chrono::seconds(10)));
  const auto pushed = server.requests_to("/api/profile/update/");
  ASSERT_EQ(pushed.size(), 1u);
  EXPECT_EQ(pushed[0].json(), (nlohmann::ordered_json{{"language", "zh-hans"}}));
  std::lock_guard lock(mutex);
  // Without this check the loop below would also pass on an empty list.
  ASSERT_FALSE(on_gui_thread.empty()) << "the probe goes through the shell's requests";
  for (bool gui : on_gui_thread) EXPECT_FALSE(gui);
}

TEST_F(ServiceCallsTest, StartChecksRunOffTheGuiThreadAndReportBack) {
  // Older than the version the fake server reports, so that the message has something to announce.
  state.facts.APP_VERSION = "0.9";
  std::optional<tarnwick::shell::StartChecksResult> result;
  bool on_gui_thread = false;
  tarnwick::shell::start_checks_async(state, [&](tarnwick::shell::StartChecksResult r) {
    on_gui_thread = QThread::currentThread() == QCoreApplication::instance()->thread();
    result = std::move(r);
  });
  EXPECT_FALSE(result);  // not run inline
  ASSERT_TRUE(backendlink::wait_for_async_calls(std::chrono::seconds(20)));
  // The worker has finished, but its result is only queued for the GUI thread; clock.run_due()
  // delivers it. The callback can therefore touch GUI state without a lock.
  EXPECT_FALSE(result) << "the result waits for the GUI clock";
  clock.run_due();
  ASSERT_TRUE(result);
  EXPECT_TRUE(on_gui_thread);
  EXPECT_TRUE(result->connected);
  EXPECT_EQ(result->ping, tarnwick::shell::PingOutcome::accepted);
  EXPECT_EQ(state.messages.get().app_version_msg,
            "Current version 0.9. A new version 1.0.0 is available, download at the website.");
}

// The application ends while a start-up call waits on a server that does not answer: the call
// ends at once, nothing it uses is freed under it, and its result still reaches the GUI thread.
TEST_F(ServiceCallsTest, StoppingTheServicesWhileACallWaits) {
  sign_in();
  // The server takes the request and does not reply, so the call stays open until something on the
  // client's side ends it.
  server.script("GET", "/api/gameparams/", testsupport::ScriptedReply::hang());
  bool reported = false;
  ASSERT_TRUE(backendlink::run_async([this] { tarnwick::shell::set_game_parameters(state); },
                                     [&] { reported = true; }));
  // Makes sure that the call is really waiting on the server; stopping earlier might catch it
  // before it had sent anything.
  ASSERT_TRUE(server.wait_for_requests("/api/gameparams/", 1, std::chrono::seconds(10)));
  EXPECT_TRUE(state.stop_services());
  // Both pointers are null after the stop, so later code has to check them before use.
  EXPECT_EQ(state.api_client, nullptr);
  EXPECT_EQ(state.token_manager, nullptr);
  // The end of the call was queued like any other result and still arrives after the services are
  // gone, so such a callback must not rely on them.
  clock.run_due();
  EXPECT_TRUE(reported);
  // The interrupted fetch counts as no answer and leaves the defaults as they were.
  EXPECT_EQ(state.game.get().tunables, tarnwick::shell::Tunables{});
  // Nothing more is started once the services have stopped.
  EXPECT_FALSE(backendlink::run_async([] {}, [] {}));
  // Stopping twice is allowed and again reports success; TearDown relies on this, as it stops the
  // services once more.
  EXPECT_TRUE(state.stop_services());
}

}  // namespace
