/*
 * Runs the complete start-up load against a loopback server, temporary asset and data folders, a
 * scripted environment and a simulated device, then reads the outcome from AppState, the written
 * files and the captured log. A test first shapes the environment and the server's answer, builds
 * a LoadContext from the fixture and then runs the load. The server is found through
 * TARNWICK_SERVER_URL, so that variable must be set beforehand. Loads that share the data folder
 * act as successive starts of one installation.
 */
#include <packages/asset_path/asset_path.h>
#include <packages/kv_bootstrap/kv_bootstrap.h>
#include <services/http/tests/loopback_server.h>
#include <tarnlog/logger.h>
#include <tarnwick/shell/load_sequence.h>
#include <tarnwick/shell/presence_wiring.h>
#include <tarnwick/shell/tests/shell_fixtures.h>
#include <testsupport/log_capture.h>
#include <testsupport/temp_dir.h>
#include <widgetry/metrics.h>
#include <widgetry/web_image_loader.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

namespace {

using services::http::testing::LoopbackServer;
using services::http::testing::ScriptedAnswer;
using tarnwick::shell::AppState;
using tarnwick::shell::LoadContext;
using tarnwick::shell::ScriptedEnvironment;
using testsupport::read_text;
using testsupport::TempDir;

ScriptedAnswer answer(int status, std::string body) {
  ScriptedAnswer a;
  a.status = status;
  a.body = std::move(body);
  return a;
}

class LoadSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override { tarnwick::shell::testing::write_assets(assets.path()); }
  // The load changes settings of the whole process, which outlive the AppState. Without this reset
  // the density of 2.75 from the phone test, for one, would carry over into the next test run in
  // the same process.
  void TearDown() override {
    kv_bootstrap::restore();
    asset_path::set_base({});
    tarnwick::shell::apply_screen_metrics({});
    widgetry::set_size_scale(1.0);
  }

  // Builds a context whose folders, identity, certificate path and device all come from the
  // fixture, so a load does not depend on the machine. It stores the addresses of env and device,
  // and changes made to those members before the load still count. Tests adjust the returned copy
  // for their own case.
  LoadContext context(const std::string& platform_name = "linux") {
    LoadContext ctx;
    ctx.env = &env;
    ctx.data_dir = data.path();
    ctx.home_dir = data / "home";
    ctx.asset_base = assets.path();
    ctx.platform_name = platform_name;
    ctx.device = &device;
    ctx.identity = {[] { return std::string("2026-12-26"); },
                    [] { return std::string("11111111-2222-4333-8444-555555555555"); }};
    ctx.ca_bundle_path = [] { return std::string("/etc/ca.pem"); };
    ctx.probe_timeout = std::chrono::milliseconds(1500);
    return ctx;
  }

  // Only the lines of the load itself, not those of the HTTP layer.
  static std::vector<std::string> info_lines(const testsupport::LogCapture& cap) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test; the five characters cut off are "INFO " itself.
    for (const auto& line : cap.lines())
      if (line.rfind("INFO ", 0) == 0) out.push_back(line.substr(5));
    return out;
  }

  TempDir assets;
  TempDir data;
  ScriptedEnvironment env;
  platform::MobileStandIn device;
  LoopbackServer server;
};

TEST_F(LoadSequenceTest, FirstStartOfflineInItsOrder) {
  env.set("TARNWICK_SERVER_URL", server.url("/"));
  env.set("SDL_AUDIODRIVER", "dummy");
  // A 503 reaches the server and still counts as offline, so this start covers the offline path
  // without a network failure.
  server.set_fallback(answer(503, "down"));
  auto ctx = context();
  AppState state;
  testsupport::LogCapture cap;
  tarnwick::shell::run_load_sequence(ctx, state);

  const std::string base = assets.path().string();
  // Comparing the full list fixes the order as well as the texts: the banners come before the
  // saved settings are looked for, and the result of the probe comes last. An additional INFO line
  // would fail the test too.
  EXPECT_EQ(info_lines(cap), (std::vector<std::string>{
                                 "==== Tarnwick v2.5.1 starting... ====",
                                 "==== Assets base resolved to: " + base + " ====",
                                 "==== Platform: linux ====",
                                 "==== Device type: desktop, Mobile: False, Scale factor: 0.5 ====",
                                 "==== Audio providers: ['QtMultimedia'] ====",
                                 "No saved params found. Using default params.",
                                 "Cannot connect to server.",
                             }));
  const auto& f = state.facts;
  EXPECT_TRUE(f.NO_AUDIO_DRIVER);
  EXPECT_FALSE(f.isConnected);
  EXPECT_EQ(f.APP_VERSION, "2.5.1");
  EXPECT_EQ(f.INSTALL_ID, "11111111-2222-4333-8444-555555555555");
  EXPECT_EQ((*f.install_meta)["platform"], "linux");
  // The record in memory and the one on disk must agree, so that the next start finds the same
  // identity.
  EXPECT_EQ(state.storage->load_install_meta(), f.install_meta);
  // The variable was set with a trailing slash, which must not be doubled when "/api" is joined to
  // it.
  EXPECT_EQ(f.endpoints.API_BASE_URL, server.url("/api"));
  EXPECT_EQ(state.messages.get().app_version_msg, "Cannot connect to server.");
  EXPECT_EQ(state.settings.get().avatar_files, tarnwick::shell::avatar_files_default());
  EXPECT_EQ(state.texts.get().get_text("play_button_text"), "eng:play_button_text");
  EXPECT_EQ(f.EMPTY_IMAGE, base + "/images/empty.png");
  EXPECT_EQ(f.default_font.bold, base + "/fonts/NotoSansSC-Bold.ttf");
  EXPECT_DOUBLE_EQ(f.sizes.CARD_HEIGHT, 100);
  EXPECT_EQ(state.game.get().tunables.NUM_TRICKS_TO_SHOW, 0);
  EXPECT_EQ(state.player_records.get().next_level_exp, 150);
  EXPECT_FALSE(state.shutdown_flag.stop_requested());
  ASSERT_TRUE(state.token_manager);
  ASSERT_TRUE(state.api_client);
  EXPECT_EQ(state.api_client->base_url(), server.url("/api"));
  EXPECT_EQ(state.api_client->language(), "en");
  EXPECT_EQ(state.token_manager->api_base_url(), server.url("/api"));
  // No token at all and an empty token both count as signed out here.
  EXPECT_FALSE(state.token_manager->access_token().value_or("").size());
  EXPECT_EQ(env.get("SSL_CERT_FILE"), "/etc/ca.pem");
  EXPECT_FALSE(env.has("REQUESTS_CA_BUNDLE"));
  const auto requests = server.requests();
  // The probe must be the only request of an offline start; creating the token manager and the
  // client must not contact the API.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/health/");
  // The images of web addresses load through the same HTTP layer, until the services stop.
  EXPECT_TRUE(widgetry::web_image_loader());
  // Stopping the services must also withdraw the picture loader registered with the widget
  // library, since that loader relies on the HTTP layer being shut down, and must release the API
  // client.
  EXPECT_TRUE(state.stop_services());
  EXPECT_FALSE(widgetry::web_image_loader());
  EXPECT_EQ(state.api_client, nullptr);

  // The log file starts with the start line and holds the banners.
  state.storage->stop_file_logging();
  // The read comes after file logging has stopped, because INFO lines may still be waiting for a
  // flush until then.
  const auto log = read_text(f.LOG_FILE);
  EXPECT_EQ(log.rfind("--- Starting the game GUI ---\n", 0), 0u);
  EXPECT_NE(log.find("==== Platform: linux ===="), std::string::npos);
}

TEST_F(LoadSequenceTest, SecondStartOnlineInChineseKeepsTheFiles) {
  server.set_fallback(answer(200, R"({"status": "ok"})"));
  env.set("TARNWICK_SERVER_URL", server.url("/"));
  {
    auto ctx = context();
    // The first start lives in its own scope, so its state is destroyed before the second load
    // opens the same data folder and log file.
    AppState first;
    tarnwick::shell::run_load_sequence(ctx, first);
    // This is a copy. The language and the first-run flag change only in the saved file, so the
    // second start can learn of them only by reading it.
    tarnwick::shell::Record params = first.settings.get().params.record();
    params["language"] = "CHN";
    params["first_time_run"] = false;
    first.storage->save_params(params);
  }
  const auto meta_before = read_text(data / "install_meta.json");
  auto ctx = context();
  // A stored identifier exists by now, so this source must stay unused. If it were asked, its text
  // would show up in INSTALL_ID and in install_meta.json.
  ctx.identity.new_install_id = [] { return std::string("must-not-be-used"); };
  AppState state;
  testsupport::LogCapture cap;
  tarnwick::shell::run_load_sequence(ctx, state);
  const auto lines = info_lines(cap);
  // The line about the connection is in Chinese because the saved language is applied before the
  // result is logged.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "顺利连接到服务器."), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Loading params from file: " + (data / "params.json").string()),
            lines.end());
  EXPECT_TRUE(state.facts.isConnected);
  EXPECT_EQ(state.messages.get().app_version_msg, "");
  EXPECT_EQ(state.settings.get().preferred_language, "zh-hans");
  EXPECT_FALSE(state.settings.get().IS_FIRST_TIME_RUN);
  EXPECT_EQ(state.texts.get().get_text("window_title"), "chn:window_title");
  EXPECT_EQ(state.facts.INSTALL_ID, "11111111-2222-4333-8444-555555555555");
  // Version and platform are unchanged, so the file must hold the same bytes as before.
  EXPECT_EQ(read_text(data / "install_meta.json"), meta_before);
  // A warning is in the file at once, before any flush.
  TARN_LOG_WARN("a warning of this run");
  EXPECT_NE(read_text(state.facts.LOG_FILE).find("a warning of this run"), std::string::npos);
  // This run's log starts anew; the previous run's is kept beside it, whole.
  state.storage->stop_file_logging();
  const auto log = read_text(state.facts.LOG_FILE);
  // Searching from both ends finds the same place only if the text occurs no more than once. Two
  // runs written into one file would give two different positions.
  EXPECT_EQ(log.find("starting..."), log.rfind("starting..."));
  const auto previous = read_text(state.facts.LOG_FILE + ".1");
  EXPECT_EQ(previous.rfind("--- Starting the game GUI ---\n", 0), 0u);
  EXPECT_NE(previous.find("starting..."), std::string::npos);
  // The warning was logged during the second run, so finding it here would mean that the log was
  // rotated too late.
  EXPECT_EQ(previous.find("a warning of this run"), std::string::npos);
}

TEST_F(LoadSequenceTest, MobileStandInAndChineseOfflineText) {
  env.set("TARNWICK_SERVER_URL", server.url("/"));
  env.set("SDL_AUDIODRIVER", "dummy");
  env.set("SSL_CERT_FILE", "/mine.pem");
  // A sign-in page answers 200 as well; only the JSON status counts, so the load must treat this
  // as offline.
  server.set_fallback(answer(200, "<html>captive portal</html>"));
  platform::MobileStandIn::Facts facts;
  // A smallest width of 720 makes the device a tablet, which may turn freely; the density test
  // uses 411, where landscape is kept.
  facts.smallest_width_dp = 720;
  device.set_facts(facts);
  // Saved before the load, so even this first run starts in Chinese. The record holds nothing but
  // the language, and the load has to manage without the other settings.
  tarnwick_storage::Storage(data.path()).save_params({{"language", "CHN"}});
  auto ctx = context("android");
  AppState state;
  tarnwick::shell::run_load_sequence(ctx, state);
  EXPECT_EQ(state.facts.device.DEVICE_TYPE, "tablet");
  EXPECT_FALSE(device.landscape_kept()) << "a tablet turns as it likes";
  // The "dummy" driver that sets this flag on linux has no such effect on android.
  EXPECT_FALSE(state.facts.NO_AUDIO_DRIVER);
  EXPECT_FALSE(state.facts.isConnected);
  EXPECT_EQ(state.messages.get().app_version_msg, "没法连接到服务器。");
  // A certificate path that is already set wins over the one offered by the context.
  EXPECT_EQ(env.get("SSL_CERT_FILE"), "/mine.pem");
  EXPECT_FALSE(env.has("REQUESTS_CA_BUNDLE"));
  // The token store is the one of the platform the load settled on, whatever machine runs it.
  state.token_manager->save_tokens("A", "R");
  EXPECT_TRUE(std::filesystem::exists(data / "auth_secure.json"));
  EXPECT_FALSE(std::filesystem::exists(data / "home" / ".secure_tokens.dat"));
}

// A phone of density 2.75: the widgets' dp and sp and the shell's sizes measure alike, so a card
// and a widget of the same dp are the same size on the screen.
TEST_F(LoadSequenceTest, ThePhonesDensityReachesTheWidgets) {
  env.set("TARNWICK_SERVER_URL", server.url("/"));
  server.set_fallback(answer(503, "down"));
  platform::MobileStandIn::Facts facts;
  facts.smallest_width_dp = 411;
  // The density comes first and the font scale second, as the checks below read them back from the
  // widget library.
  facts.metrics = {2.75, 1.2};
  device.set_facts(facts);
  auto ctx = context("android");
  AppState state;
  tarnwick::shell::run_load_sequence(ctx, state);
  EXPECT_DOUBLE_EQ(widgetry::density(), 2.75);
  EXPECT_DOUBLE_EQ(widgetry::font_scale(), 1.2);
  // The load sets this scale, but dp does not apply it a second time: 65 dp at a density of 2.75
  // is 178.75, where halving again would give 89.375.
  EXPECT_DOUBLE_EQ(widgetry::size_scale(), 0.5);
  EXPECT_DOUBLE_EQ(state.facts.sizes.CARD_WIDTH, widgetry::dp(65));
  // The literal is needed beside the comparison with dp(65), which would also hold if both sides
  // used the same wrong density.
  EXPECT_DOUBLE_EQ(state.facts.sizes.CARD_WIDTH, 178.75);
  EXPECT_DOUBLE_EQ(state.facts.sizes.FONT_SIZE, widgetry::sp(12.5));
  EXPECT_DOUBLE_EQ(state.facts.device.INITIAL_WINDOW_SIZE.width, widgetry::dp(800));
  EXPECT_TRUE(device.landscape_kept()) << "the table has no upright layout";
}

TEST_F(LoadSequenceTest, VersionFileAndAudioDriverEdgeCases) {
  struct Case {
    const char* version;  // null: no version file
    std::string app_version;
    std::string driver;
    bool no_audio;
  };
  // The line end is trimmed, so "3.0\n" gives "3.0". A missing file gives "1.0", while an empty
  // one stays empty and gets no default. The driver name is compared exactly: "DUMMY" does not
  // count as "dummy".
  const std::vector<Case> cases = {
      {"3.0\n", "3.0", "dummy", true},
      {nullptr, "1.0", "DUMMY", false},
      {"", "", "pulse", false},
  };
  for (const auto& c : cases) {
    // Each case needs its own folder, because the fixture's assets already include a version file
    // and one case must have none.
    TempDir own_assets;
    tarnwick::shell::testing::write_assets(own_assets.path(), c.version);
    ScriptedEnvironment own_env(
        {{"SDL_AUDIODRIVER", c.driver}, {"TARNWICK_SERVER_URL", server.url("/")}});
    auto ctx = context();
    ctx.env = &own_env;
    ctx.asset_base = own_assets.path();
    // The connection is not checked here, so the short time-out merely limits how long each case
    // can wait.
    ctx.probe_timeout = std::chrono::milliseconds(200);
    AppState state;
    testsupport::LogCapture cap;
    tarnwick::shell::run_load_sequence(ctx, state);
    EXPECT_EQ(state.facts.APP_VERSION, c.app_version);
    EXPECT_EQ(state.facts.NO_AUDIO_DRIVER, c.no_audio) << c.driver;
    // An empty version still leaves the banner whole, as "==== Tarnwick v starting... ====". Index
    // 0 also demands that it is the first INFO line.
    EXPECT_EQ(info_lines(cap).at(0), "==== Tarnwick v" + c.app_version + " starting... ====");
  }
}

TEST_F(LoadSequenceTest, MissingAssetsOrBrokenFilesEndTheLoad) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> damage;
    std::string data_dir;  // relative to the assets; empty: the test's data folder
  };
  const std::vector<Case> cases = {
      {"no English texts",
       [](const TempDir& a) { std::filesystem::remove(a / "locales/language_eng.json"); }, ""},
      {"no icon", [](const TempDir& a) { std::filesystem::remove(a / "images/icon.png"); }, ""},
      {"version not UTF-8", [](const TempDir& a) { a.write("data/VERSION", "\xff\xfe"); }, ""},
      {"data folder under a file", [](const TempDir&) {}, "images/icon.png/data"},
  };
  env.set("TARNWICK_SERVER_URL", server.url("/"));
  for (const auto& c : cases) {
    // Fresh assets for each case keep one kind of damage from hiding the next.
    TempDir own_assets;
    tarnwick::shell::testing::write_assets(own_assets.path());
    c.damage(own_assets);
    auto ctx = context();
    ctx.asset_base = own_assets.path();
    // The path runs through icon.png, a regular file, so no folder can be created there and the
    // load must fail instead of going on without storage.
    if (!c.data_dir.empty()) ctx.data_dir = own_assets / c.data_dir;
    ctx.probe_timeout = std::chrono::milliseconds(200);
    AppState state;
    // The failures arise in different parts of the load, so the test asks only that some exception
    // gets out and not for its type.
    EXPECT_ANY_THROW(tarnwick::shell::run_load_sequence(ctx, state)) << c.name;
  }
}

TEST_F(LoadSequenceTest, AHangingServerIsOfflineAfterTheTimeOut) {
  server.set_fallback(ScriptedAnswer::hang());
  env.set("TARNWICK_SERVER_URL", server.url("/"));
  auto ctx = context();
  ctx.probe_timeout = std::chrono::milliseconds(300);
  AppState state;
  // A steady clock is used because a change of the system time during the load must not affect the
  // measured span.
  const auto started = std::chrono::steady_clock::now();
  tarnwick::shell::run_load_sequence(ctx, state);
  EXPECT_FALSE(state.facts.isConnected);
  // A probe that ignored its time-out would wait for the default one or the HTTP layer's.
  const auto bound = 6 * ctx.probe_timeout;
  // The bound is 6 times 300 ms, so 1.8 s. It must lie below the default time-out, or a probe that
  // ignored the context's value and used the default could still pass the last check.
  EXPECT_LT(bound, tarnwick::shell::LoadContext{}.probe_timeout);
  EXPECT_LT(std::chrono::steady_clock::now() - started, bound);
}

// The load waits for the probe, but the probe itself runs off the thread of the load, which in the
// program is the GUI thread.
TEST_F(LoadSequenceTest, TheProbeRunsOffTheLoadsThread) {
  env.set("TARNWICK_SERVER_URL", server.url("/"));
  auto ctx = context();
  std::thread::id probed_on;
  // This sender takes the place of the real HTTP layer and runs on the probe's thread. The load
  // waits for the probe to finish, so the identifier written here can be read once the load
  // returns.
  ctx.http = [&](const services::http::Request&) {
    probed_on = std::this_thread::get_id();
    services::http::Response ok;
    ok.status = 200;
    ok.body = R"({"status": "ok"})";
    return ok;
  };
  AppState state;
  tarnwick::shell::run_load_sequence(ctx, state);
  EXPECT_TRUE(state.facts.isConnected);
  // A default identifier belongs to no thread, so this shows that the sender ran at all. Without
  // it the next check would also hold if no probe had been made.
  EXPECT_NE(probed_on, std::thread::id());
  EXPECT_NE(probed_on, std::this_thread::get_id());
}

TEST_F(LoadSequenceTest, HooksRunAtTheirPlaces) {
  std::vector<std::string> order;
  env.set("TARNWICK_SERVER_URL", server.url("/"));
  auto ctx = context();
  ctx.probe_timeout = std::chrono::milliseconds(200);
  // Each hook looks at a part of the state that the load fills at some stage and records what it
  // finds, so the list proves both the sequence of the hooks and what each may rely on.
  ctx.hooks.create_services = [&](AppState& s) {
    order.push_back(s.send && s.token_manager ? "services after the token manager"
                                              : "services too early");
  };
  // No texts are loaded at this point, so code in this hook cannot look any up.
  ctx.hooks.create_presence_manager = [&](AppState& s) {
    order.push_back(s.texts.get().empty() ? "presence before the texts" : "presence late");
  };
  ctx.hooks.bind_window_events = [&](AppState& s) {
    order.push_back(s.facts.CARD_BACK.empty() ? "window early" : "window after the tables");
  };
  ctx.hooks.create_classes = [&](AppState& s) {
    order.push_back(s.facts.sizes.SPACING_SIZE > 0 ? "classes after the sizes" : "classes early");
  };
  AppState state;
  tarnwick::shell::run_load_sequence(ctx, state);
  EXPECT_EQ(order, (std::vector<std::string>{"services after the token manager",
                                             "presence before the texts", "window after the tables",
                                             "classes after the sizes"}));
}

TEST_F(LoadSequenceTest, WithNoNetworkTheLoadStillCreatesThePresenceChannelUnstarted) {
  env.set("TARNWICK_SERVER_URL", server.url("/"));
  server.set_fallback(answer(503, "down"));
  auto ctx = context();
  // The real hook is used here instead of a recording one, so the manager is created as part of
  // the load.
  ctx.hooks.create_presence_manager = tarnwick::shell::presence_manager_hook({});
  AppState state;
  tarnwick::shell::run_load_sequence(ctx, state);
  ASSERT_TRUE(state.ws_mgr);
  EXPECT_FALSE(state.ws_mgr->is_thread_alive());
  // The identifier must be loaded before the hook runs, since the manager takes it as its device
  // id.
  EXPECT_EQ(state.ws_mgr->device_id(), state.facts.INSTALL_ID);
  // Stopping the services must also release the manager, even though its thread was never started.
  state.stop_services();
  EXPECT_FALSE(state.ws_mgr);
}

// The folder the asset generator writes beside the binaries: every name the load asks for is there.
TEST_F(LoadSequenceTest, TheGeneratedAssetsHoldEverythingTheLoadLocates) {
  const auto built = asset_path::default_base();
  // The generated folder exists only after the generator has run, so its absence skips the test
  // instead of failing it.
  if (!std::filesystem::exists(built / "locales"))
    GTEST_SKIP() << "no generated assets at " << built;
  env.set("TARNWICK_SERVER_URL", server.url("/"));
  auto ctx = context();
  // Both this field and the process-wide base are cleared, so the load has to fall back on the
  // default folder. With the fixture's path in place the test would only look at its own small
  // assets.
  ctx.asset_base.clear();
  asset_path::set_base({});
  ctx.probe_timeout = std::chrono::milliseconds(200);
  AppState state;
  ASSERT_NO_THROW(tarnwick::shell::run_load_sequence(ctx, state));
  // Confirms that the generated folder was really the one used, without which the checks below
  // would prove nothing about it.
  EXPECT_EQ(state.facts.asset_base, built.string());
  EXPECT_FALSE(state.texts.get().get_text("window_title").empty());
  EXPECT_FALSE(state.texts.get().player_level_titles().empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(state.facts.CARD_BACK));
  EXPECT_TRUE(std::filesystem::is_regular_file(state.facts.font_bold));
}

}  // namespace
