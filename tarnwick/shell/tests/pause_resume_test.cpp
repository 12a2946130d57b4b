#include <services/backendlink/tests/memory_tokens.h>
#include <tarnwick/shell/pause_resume.h>
#include <tarnwick/shell/presence_wiring.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/fakeserver/fake_channels.h>
#include <testsupport/fakeserver/fake_game_server.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tarnwick::shell {
namespace {

using namespace std::chrono_literals;
using testsupport::FakeChannel;

constexpr const char* PREFIX = "com.example.app:/oauth2redirect";

// The stand-in, counting what the pick-up reads.
class CountingLinks : public platform::AppLinkStandIn {
 public:
  std::optional<std::string> current_intent_data() override {
    ++reads;
    return AppLinkStandIn::current_intent_data();
  }
  std::optional<std::string> user_default_text(const std::string& key) override {
    ++reads;
    return AppLinkStandIn::user_default_text(key);
  }
  int reads = 0;
};

class PickUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.sign_in_redirect.redirect_prefix = PREFIX;
    state.sign_in_redirect.on_deep_link_url = [this](const std::string& platform,
                                                     const std::string& url) {
      handed.emplace_back(platform, url);
    };
  }
  void in_progress(bool on) { state.sign_in_redirect.oauth_in_progress = on; }
  bool flag() const { return state.sign_in_redirect.oauth_in_progress.load(); }

  testsupport::VirtualClock gui;
  AppState state;
  CountingLinks links;
  std::vector<std::pair<std::string, std::string>> handed;
};

TEST_F(PickUpTest, AndroidRedirectIsTakenOnceOnTheNextTurn) {
  const std::string url = std::string(PREFIX) + "?code=abc&state=s";
  links.set_facts({url, {}, false});
  in_progress(true);
  pick_up_sign_in_redirect(state, "android", links);
  EXPECT_TRUE(handed.empty());  // not inside the resume
  gui.run_due();
  EXPECT_EQ(handed, (std::vector<std::pair<std::string, std::string>>{{"android", url}}));
  EXPECT_FALSE(flag());
  EXPECT_EQ(links.facts().intent_data, std::nullopt);
  EXPECT_EQ(links.intents_set(), 1);
  pick_up_sign_in_redirect(state, "android", links);
  gui.run_due();
  EXPECT_EQ(handed.size(), 1u);
}

TEST_F(PickUpTest, IosRedirectIsTakenFromTheUserDefaults) {
  const std::string url = std::string(PREFIX) + "?code=xyz";
  links.set_facts({std::nullopt, {{platform::PENDING_DEEP_LINK_KEY, url}}, false});
  in_progress(true);
  pick_up_sign_in_redirect(state, "ios", links);
  gui.run_due();
  EXPECT_EQ(handed, (std::vector<std::pair<std::string, std::string>>{{"ios", url}}));
  EXPECT_FALSE(flag());
  EXPECT_TRUE(links.facts().user_defaults.empty());
  EXPECT_EQ(links.defaults_synchronized(), 1);
}

TEST_F(PickUpTest, NothingIsTouchedWithoutAMatchingRedirect) {
  const struct {
    const char* name;
    std::string platform;
    platform::AppLinkStandIn::Facts facts;
    bool in_progress;
    int reads;
  } cases[] = {
      {"android, no sign-in", "android", {std::string(PREFIX) + "?code=1", {}, false}, false, 0},
      {"ios, no sign-in",
       "ios",
       {{}, {{platform::PENDING_DEEP_LINK_KEY, PREFIX}}, false},
       false,
       0},
      {"android, other URL", "android", {std::string("https://example.org/"), {}, false}, true, 1},
      {"android, no data", "android", {std::nullopt, {}, false}, true, 1},
      {"ios, other URL",
       "ios",
       {{}, {{platform::PENDING_DEEP_LINK_KEY, "https://x/"}}, false},
       true,
       1},
      {"ios, empty", "ios", {{}, {{platform::PENDING_DEEP_LINK_KEY, ""}}, false}, true, 1},
      {"ios, absent", "ios", {{}, {}, false}, true, 1},
      {"no bridge", "android", {std::string(PREFIX), {}, true}, true, 1},
      {"desktop",
       "linux",
       {std::string(PREFIX), {{platform::PENDING_DEEP_LINK_KEY, PREFIX}}, false},
       true,
       0},
  };
  for (const auto& c : cases) {
    links.reset();
    links.reads = 0;
    links.set_facts(c.facts);
    in_progress(c.in_progress);
    pick_up_sign_in_redirect(state, c.platform, links);
    gui.run_due();
    EXPECT_TRUE(handed.empty()) << c.name;
    EXPECT_EQ(flag(), c.in_progress) << c.name;
    EXPECT_EQ(links.reads, c.reads) << c.name;
    EXPECT_EQ(links.facts().intent_data, c.facts.intent_data) << c.name;
    EXPECT_EQ(links.facts().user_defaults, c.facts.user_defaults) << c.name;
  }
}

// Pause and resume stop and start the real presence channel against the fake server.
class PauseResumeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server.start(), 0);
    channels = std::make_unique<testsupport::FakeChannels>(server);
    const int user = server.add_account("ann@example.com", "pw");
    const auto pair = server.issue_tokens(user);
    tokens.set(pair.access, pair.refresh);
    api = std::make_unique<backendlink::Backendlink>(server.api_base_url(), tokens, http, "en");
    state.api_client = api.get();
    state.facts.INSTALL_ID = "install-1";
    state.facts.PLAT_FORM = "linux";
    create_presence_manager(state,
                            {[this](const std::string& s) { statuses.push_back(s); }, {}, {}});
  }
  void TearDown() override { state.stop_services(); }

  bool until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      gui.run_due();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  testsupport::VirtualClock gui;
  testsupport::FakeGameServer server;
  std::unique_ptr<testsupport::FakeChannels> channels;
  std::shared_ptr<services::http::HttpClient> http = std::make_shared<services::http::HttpClient>();
  backendlink::testing::MemoryTokens tokens;
  std::unique_ptr<backendlink::Backendlink> api;
  AppState state;
  std::vector<std::string> statuses;
};

TEST_F(PauseResumeTest, TheLoadHookCreatesThePresenceChannelUnstarted) {
  ASSERT_TRUE(state.ws_mgr);
  EXPECT_FALSE(state.ws_mgr->is_thread_alive());
  EXPECT_EQ(state.ws_mgr->device_id(), "install-1");
  EXPECT_EQ(state.ws_mgr->ws_path(), "/ws/presence/");
  EXPECT_EQ(state.ws_mgr->ping_interval(), 30.0);
  EXPECT_FALSE(state.table_ws);
  EXPECT_TRUE(channels->handshakes(FakeChannel::presence).empty());
}

TEST_F(PauseResumeTest, PauseStopsAndResumeStartsThePresenceChannel) {
  EXPECT_TRUE(on_app_resume(state));  // signed out or in, it starts
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, 10s));
  EXPECT_TRUE(on_app_pause(state));
  ASSERT_TRUE(until([&] { return !state.ws_mgr->is_thread_alive(); }));
  EXPECT_EQ(channels->close_codes(FakeChannel::presence), (std::vector<int>{1000}));
  // A resume right after a pause brings the channel back at once.
  EXPECT_TRUE(on_app_resume(state));
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, 10s));
  EXPECT_TRUE(on_app_pause(state));
  EXPECT_TRUE(on_app_resume(state));
  ASSERT_TRUE(channels->wait_for_handshakes(FakeChannel::presence, 3, 10s));
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, 10s));
  ASSERT_TRUE(until([&] { return state.ws_mgr->is_connected(); }));
  // The session the channel activated is kept across the pause.
  const auto hs = channels->handshakes(FakeChannel::presence);
  EXPECT_EQ(hs[2].query.at("session_id"), hs[0].query.at("session_id"));
}

TEST(PauseResume, WithoutAPresenceChannelBothStillAnswerTrue) {
  AppState state;
  state.facts.PLAT_FORM = "linux";
  EXPECT_TRUE(on_app_pause(state));
  EXPECT_TRUE(on_app_resume(state));
}

}  // namespace
}  // namespace tarnwick::shell
