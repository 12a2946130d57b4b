// The service host against the fake game server: a stop while calls wait, jobs that outlast the
// stop, and jobs refused once it began.
#include <services/host/service_host.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/log_capture.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <future>
#include <thread>

namespace services {
namespace {

using namespace std::chrono_literals;
using testsupport::ScriptedReply;

// Gives each test its own folders, fake server, virtual clock and log capture. Callbacks of
// run_async reach the test only when clock.run_due() is called, so a test calls it before it reads
// a result. Members are destroyed in reverse order, which leaves the temporary folder until after
// the server is gone.
class ServiceHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server.start(), 0);
    folders = {dir / "home", dir / "data"};
    std::filesystem::create_directories(folders.home);
  }

  // Returns a host that is ready to send. No store is given and "linux" has no branch of its own,
  // so the tokens go to the desktop store under the test's home folder. They are saved after
  // start_clients(), as token_manager() is null before it.
  std::shared_ptr<ServiceHost> make_host(HostOptions options = {}) {
    auto host = std::make_shared<ServiceHost>(options);
    ClientOptions clients;
    clients.api_base_url = server.api_base_url();
    clients.platform_name = "linux";
    clients.folders = folders;
    host->start_clients(std::move(clients));
    const auto tokens = server.issue_tokens(server.add_account("li@example.org", "pw", "Li"));
    host->token_manager()->save_tokens(tokens.access, tokens.refresh);
    return host;
  }

  // Until the fake server has seen `count` requests to `path`.
  bool reached(const std::string& path, std::size_t count = 1) {
    return server.wait_for_requests(path, count, 10s);
  }

  testsupport::TempDir dir;
  credstore::StoreFolders folders;
  testsupport::FakeGameServer server;
  testsupport::VirtualClock clock;
  testsupport::LogCapture log;
};

TEST_F(ServiceHostTest, StoppingWhileCallsWaitEndsThemAtOnceAndDeliversTheirFailures) {
  server.script("GET", "/api/gameparams/", ScriptedReply::hang());
  auto host = make_host();
  constexpr int CALLS = 3;
  std::atomic<int> delivered{0};
  for (int i = 0; i < CALLS; ++i) {
    // Three calls fit within the default eight workers, so all of them can be in flight at once.
    // The API pointer is fetched here, on the test's thread, and stays valid because the parts
    // outlive running jobs.
    ASSERT_TRUE(host->run_async([api = host->api_client()] { return api->get_game_params(); },
                                [&](std::optional<backendlink::Json> params) {
                                  EXPECT_FALSE(params);
                                  ++delivered;
                                }));
  }
  // Without this wait, stop() could drop a call still in the queue; its callback would not come
  // and the count would fall short of three.
  ASSERT_TRUE(reached("/api/gameparams/", CALLS));
  // The calls wait on a server that never answers, with the full ten-second time-out.
  EXPECT_TRUE(host->stop());
  EXPECT_EQ(host->api_client(), nullptr);
  EXPECT_EQ(host->token_manager(), nullptr);
  EXPECT_EQ(host->http(), nullptr);
  EXPECT_EQ(delivered, 0) << "results reach the GUI thread through the clock";
  clock.run_due();
  EXPECT_EQ(delivered, CALLS);
  EXPECT_TRUE(log.contains("Unexpected error: HTTP client stopped"));
}

// A job held up by something other than a request outlasts the stop's wait: what it uses stays.
TEST_F(ServiceHostTest, AJobThatOutlastsTheStopKeepsThePartsItUses) {
  HostOptions options;
  options.stop_wait = 50ms;
  auto host = make_host(options);
  std::promise<void> release;
  std::promise<void> running;
  // A shared future can be copied along with the job that captures it; a plain std::future can
  // only be moved.
  auto held = release.get_future().share();
  // The outer optional tells whether the callback ran, the inner one whether it brought
  // parameters.
  std::optional<std::optional<backendlink::Json>> result;
  host->run_async(
      [api = host->api_client(), held, &running] {
        running.set_value();
        held.wait();
        return api->get_game_params();
      },
      [&](std::optional<backendlink::Json> params) { result = std::move(params); });
  // The job must be running before stop() is called, since one still in the queue would be dropped
  // and nothing would outlast the wait.
  running.get_future().wait();
  EXPECT_FALSE(host->stop());
  EXPECT_TRUE(log.contains("background call(s) still run"));
  EXPECT_NE(host->api_client(), nullptr);
  bool refused_ran = false;
  EXPECT_FALSE(host->run_async([&] { refused_ran = true; }, [] {}));
  // The job now goes on to its request, but through a client that has already stopped: it gets no
  // parameters and the server sees nothing.
  release.set_value();
  ASSERT_TRUE(host->wait_for_jobs(10s));
  clock.run_due();
  ASSERT_TRUE(result);
  EXPECT_FALSE(*result);
  EXPECT_FALSE(refused_ran);
  EXPECT_TRUE(server.requests_to("/api/gameparams/").empty()) << "the HTTP client had stopped";
  // The first stop() left the parts in place. This one finds the pool idle, destroys them and
  // returns true.
  EXPECT_TRUE(host->stop());
  EXPECT_EQ(host->api_client(), nullptr);
}

TEST_F(ServiceHostTest, JobsNotYetStartedAreDroppedAndLaterOnesRefused) {
  HostOptions options;
  options.max_jobs = 1;
  server.script("GET", "/api/gameparams/", ScriptedReply::hang());
  auto host = make_host(options);
  std::atomic<int> ran{0};
  for (int i = 0; i < 3; ++i) {
    host->run_async(
        [&, api = host->api_client()] {
          ++ran;
          return api->get_game_params();
        },
        [](std::optional<backendlink::Json>) {});
  }
  // The only worker is now held by the first call, so the other two jobs are still queued when
  // stop() clears the pool, and the counter stays at 1.
  ASSERT_TRUE(reached("/api/gameparams/"));
  EXPECT_TRUE(host->stop());
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(host->run_async([] {}, [] {}));
  EXPECT_TRUE(log.contains("A background call was refused: the services are stopping."));
  EXPECT_THROW(host->start_clients({}), std::logic_error);
}

// The host installed as the job runner serves the program's run_async, in the client's language.
TEST_F(ServiceHostTest, TheInstalledHostServesRunAsync) {
  auto host = std::make_shared<ServiceHost>();
  ClientOptions clients;
  clients.api_base_url = server.api_base_url();
  clients.language = "zh-hans";
  clients.platform_name = "android";
  clients.folders = folders;
  host->start_clients(std::move(clients));
  backendlink::set_job_runner(host);
  std::optional<backendlink::ApiResponse> answer;
  // The job throws instead of answering, so run_async has to make the response itself: a general
  // error in the client's language, without the exception's own text.
  backendlink::run_async([]() -> backendlink::ApiResponse { throw std::runtime_error("bug"); },
                         [&](backendlink::ApiResponse r) { answer = std::move(r); });
  ASSERT_TRUE(backendlink::wait_for_async_calls(10s));
  clock.run_due();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->json(), backendlink::Json({{"error", "发生了意外错误。"}}));
  // The token store is the platform's, as named.
  host->token_manager()->save_tokens("A", "R");
  // This file in the data folder shows that the Android store was chosen; the desktop store is
  // given only the home folder.
  EXPECT_TRUE(std::filesystem::exists(folders.data / "auth_secure.json"));
  // Takes the host out again, so that it does not serve later tests in the same process.
  backendlink::set_job_runner({});
}

}  // namespace
}  // namespace services
