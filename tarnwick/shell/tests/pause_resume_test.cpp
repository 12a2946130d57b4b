#include <services/backendlink/tests/memory_tokens.h>
#include <tarnwick/shell/pause_resume.h>
#include <tarnwick/shell/presence_wiring.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/fakeserver/fake_channels.h>
#include <testsupport/fakeserver/fake_game_server.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace tarnwick::shell {
namespace {

using namespace std::chrono_literals;
using testsupport::FakeChannel;

constexpr const char* PREFIX = "com.example.app:/oauth2redirect";

// The stand-ins, counting what the pick-up reads.
class CountingActivity : public platform::AndroidActivityStandIn {
 public:
  // Counts the request for the intent, not the reading of its data, so an activity without an
  // intent still adds one.
  std::shared_ptr<platform::AndroidIntent> intent() override {
    ++reads;
    return AndroidActivityStandIn::intent();
  }
  void set_intent(std::shared_ptr<platform::AndroidIntent> intent) override {
    ++intents_set;
    AndroidActivityStandIn::set_intent(std::move(intent));
  }
  int reads = 0;
  int intents_set = 0;
};

class CountingIos : public platform::IosApplicationStandIn {
 public:
  std::optional<std::string> user_default_text(const std::string& key) override {
    ++reads;
    return IosApplicationStandIn::user_default_text(key);
  }
  int reads = 0;
};

// What waits on the platform before a pick-up.
struct Waiting {
  std::optional<std::string> intent_data;
  std::map<std::string, std::string> user_defaults;
  bool fail_read = false;  // the intent's data cannot be read
  bool no_intent = false;  // the activity holds no intent at all
};

class PickUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.sign_in_redirect.redirect_prefix = PREFIX;
    // Collects each redirect handed on, together with its platform name, in place of the sign-in
    // code that would consume it.
    state.sign_in_redirect.on_deep_link_url = [this](const std::string& platform,
                                                     const std::string& url) {
      handed.emplace_back(platform, url);
    };
  }
  void in_progress(bool on) { state.sign_in_redirect.oauth_in_progress = on; }
  bool flag() const { return state.sign_in_redirect.oauth_in_progress.load(); }
  void wait(const Waiting& w) {
    activity.reset();
    ios.reset();
    activity.reads = activity.intents_set = ios.reads = 0;
    // With no_intent the activity stays as reset() left it, which is a different case from an
    // intent whose data is absent.
    if (!w.no_intent)
      activity.set_intent(std::make_shared<platform::StandInIntent>(w.intent_data, w.fail_read));
    // The set_intent call above was counted as well; clearing it leaves the counter to show just
    // what the pick-up sets.
    activity.intents_set = 0;
    for (const auto& [key, value] : w.user_defaults) ios.set_user_default(key, value);
  }
  std::optional<std::string> intent_data() {
    // Names the base class to get past the counting override, so that looking at the intent does
    // not change the number of reads under test.
    auto intent = activity.AndroidActivityStandIn::intent();
    return intent ? intent->data_text() : std::nullopt;
  }
  void pick_up(const std::string& platform) {
    pick_up_sign_in_redirect(state, platform, activity, ios);
  }

  testsupport::VirtualClock gui;
  AppState state;
  CountingActivity activity;
  CountingIos ios;
  std::vector<std::pair<std::string, std::string>> handed;
};

TEST_F(PickUpTest, AndroidRedirectIsTakenOnceOnTheNextTurn) {
  const std::string url = std::string(PREFIX) + "?code=abc&state=s";
  wait({url, {}});
  in_progress(true);
  pick_up("android");
  EXPECT_TRUE(handed.empty());  // not inside the resume
  // The redirect is handed over here, on the next GUI turn, and not within the pick-up itself.
  gui.run_due();
  EXPECT_EQ(handed, (std::vector<std::pair<std::string, std::string>>{{"android", url}}));
  EXPECT_FALSE(flag());
  EXPECT_EQ(intent_data(), std::nullopt);
  // The taken redirect is cleared by setting an intent once; otherwise the same URL would still be
  // there at the next resume.
  EXPECT_EQ(activity.intents_set, 1);
  // A second resume finds neither the flag nor the data, so the count of redirects stays at one.
  pick_up("android");
  gui.run_due();
  EXPECT_EQ(handed.size(), 1u);
}

TEST_F(PickUpTest, IosRedirectIsTakenFromTheUserDefaults) {
  const std::string url = std::string(PREFIX) + "?code=xyz";
  wait({std::nullopt, {{platform::PENDING_DEEP_LINK_KEY, url}}});
  in_progress(true);
  pick_up("ios");
  gui.run_due();
  EXPECT_EQ(handed, (std::vector<std::pair<std::string, std::string>>{{"ios", url}}));
  EXPECT_FALSE(flag());
  EXPECT_TRUE(ios.user_defaults().empty());
  // Removing the key is followed by one synchronize, so the removal is written out together with
  // the take.
  EXPECT_EQ(ios.synchronize_count(), 1);
}

TEST_F(PickUpTest, NothingIsTouchedWithoutAMatchingRedirect) {
  const std::string key = platform::PENDING_DEEP_LINK_KEY;
  const struct {
    const char* name;
    std::string platform;
    Waiting waiting;
    bool in_progress;
    // Expected calls to the platform. Without a sign-in in progress, and on the desktop, it is 0
    // because the platform is not asked at all; in the other cases it is 1, even where the answer
    // turns out to be empty or unreadable.
    int reads;
  } cases[] = {
      {"android, no sign-in", "android", {std::string(PREFIX) + "?code=1", {}}, false, 0},
      {"ios, no sign-in", "ios", {{}, {{key, PREFIX}}}, false, 0},
      {"android, other URL", "android", {std::string("https://example.org/"), {}}, true, 1},
      {"android, no intent", "android", {std::nullopt, {}, false, true}, true, 1},
      {"android, no data", "android", {std::nullopt, {}, false}, true, 1},
      {"ios, other URL", "ios", {{}, {{key, "https://x/"}}}, true, 1},
      {"ios, empty", "ios", {{}, {{key, ""}}}, true, 1},
      {"ios, absent", "ios", {{}, {}}, true, 1},
      {"no bridge", "android", {std::string(PREFIX), {}, true}, true, 1},
      {"desktop", "linux", {std::string(PREFIX), {{key, PREFIX}}}, true, 0},
  };
  for (const auto& c : cases) {
    wait(c.waiting);
    in_progress(c.in_progress);
    pick_up(c.platform);
    gui.run_due();
    EXPECT_TRUE(handed.empty()) << c.name;
    // A sign-in that was in progress must stay so: a URL that does not match may simply mean that
    // the real redirect is still to come.
    EXPECT_EQ(flag(), c.in_progress) << c.name;
    EXPECT_EQ(activity.reads + ios.reads, c.reads) << c.name;
    EXPECT_EQ(activity.intents_set, 0) << c.name;
    // Where reading the data fails, there is nothing to compare, so that case rests on the other
    // checks.
    if (!c.waiting.fail_read) {
      EXPECT_EQ(intent_data(), c.waiting.intent_data) << c.name;
    }
    EXPECT_EQ(ios.user_defaults(), c.waiting.user_defaults) << c.name;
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
    // Comes after the API client and the facts are filled in, since the channel takes its device
    // id from INSTALL_ID.
    create_presence_manager(state,
                            {[this](const std::string& s) { statuses.push_back(s); }, {}, {}});
  }
  // Stops the channel while all members still exist. The status callback writes to statuses, which
  // is declared last and would be destroyed first.
  void TearDown() override { state.stop_services(); }

  // Waits in real time, as the channel runs on its own thread, and runs the GUI clock on each pass
  // so that posted work can make the condition true. Gives up after 10 seconds, so a broken
  // channel fails the test and does not hang it.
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
  // Creating the channel opens no connection; that is left to the resume.
  EXPECT_FALSE(state.ws_mgr->is_thread_alive());
  EXPECT_EQ(state.ws_mgr->device_id(), "install-1");
  EXPECT_EQ(state.ws_mgr->ws_path(), "/ws/presence/");
  EXPECT_EQ(state.ws_mgr->ping_interval(), 30.0);
  EXPECT_TRUE(channels->handshakes(FakeChannel::presence).empty());
}

TEST_F(PauseResumeTest, PauseStopsAndResumeStartsThePresenceChannel) {
  EXPECT_TRUE(on_app_resume(state));  // signed out or in, it starts
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, 10s));
  EXPECT_TRUE(on_app_pause(state));
  ASSERT_TRUE(until([&] { return !state.ws_mgr->is_thread_alive(); }));
  // The server records the close after the client's thread has ended.
  ASSERT_TRUE(channels->wait_for_closes(FakeChannel::presence, 1, 10s));
  // 1000 is the WebSocket code for a normal closure, so the pause closes the channel properly and
  // does not just drop the connection.
  EXPECT_EQ(channels->close_codes(FakeChannel::presence), (std::vector<int>{1000}));
  // A resume right after a pause brings the channel back at once.
  EXPECT_TRUE(on_app_resume(state));
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, 10s));
  // Pause and resume follow each other without a wait, so the resume may arrive while the old
  // connection is still closing.
  EXPECT_TRUE(on_app_pause(state));
  EXPECT_TRUE(on_app_resume(state));
  // The three resumes so far make three handshakes. Waiting for the third keeps the next check
  // from being met by the second connection, which may still be open.
  ASSERT_TRUE(channels->wait_for_handshakes(FakeChannel::presence, 3, 10s));
  ASSERT_TRUE(channels->wait_for_open(FakeChannel::presence, 1, 10s));
  ASSERT_TRUE(until([&] { return state.ws_mgr->is_connected(); }));
  // The session the channel activated is kept across the pause.
  const auto hs = channels->handshakes(FakeChannel::presence);
  // Compares the third connection with the first: both name the same session, though two pauses
  // lie between them.
  EXPECT_EQ(hs[2].query.at("session_id"), hs[0].query.at("session_id"));
}

// create_presence_manager is not called here, so there is no channel to stop or start; a missing
// one does not count as a failure.
TEST(PauseResume, WithoutAPresenceChannelBothStillAnswerTrue) {
  AppState state;
  state.facts.PLAT_FORM = "linux";
  EXPECT_TRUE(on_app_pause(state));
  EXPECT_TRUE(on_app_resume(state));
}

}  // namespace
}  // namespace tarnwick::shell
