/*
 * Splits the application's start into steps between which a test can act: load prepares the
 * server, the environment and the stored parameters and runs the load sequence, make_app builds
 * the application on the loaded state, start shows the window, and run_worker_to_table moves the
 * virtual clock to the table. Each step uses what the one before left in the shared members, so
 * the order is fixed.
 */
#include <packages/asset_path/asset_path.h>
#include <tarnwick/app/tests/app_start_fixture.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/shell/tests/shell_fixtures.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <testsupport/clock/eventually.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tarnwick::app::testing {

using tarnwick::table::testing::widgets_of;

// The application refers to the state, so it goes first. The table sizes are global and would
// otherwise carry one test's window scale into the next.
AppStartTest::~AppStartTest() {
  app.reset();
  if (state) state->stop_services();
  table::table_sizes() = {};
}

void AppStartTest::load(Server server, bool first_run, bool no_audio, shell::LoadHooks hooks) {
  if (server == Server::answering) {
    fake.start();
    env.set("TARNWICK_SERVER_URL", fake.base_url());
  } else {
    env.set("TARNWICK_SERVER_URL", "http://127.0.0.1:1");
  }
  if (no_audio) env.set("SDL_AUDIODRIVER", "dummy");
  if (!first_run) {
    auto params =
        shell::params_default((asset_path::default_base() / "bgmusic" / "bg_music.ogg").string());
    params["first_time_run"] = false;
    tarnwick_storage::Storage(data.path()).save_params(params);
  }
  shell::LoadContext ctx = shell::testing::desktop_load_context(data.path(), env, device);
  ctx.hooks = std::move(hooks);
  // A state the test made beforehand is kept, so references already taken to it stay valid.
  if (!state) state = std::make_unique<shell::AppState>();
  shell::run_load_sequence(ctx, *state);
}

DunmereApp& AppStartTest::make_app(AppHooks hooks) {
  AppOptions options;
  options.make_sound_output = [this] {
    auto out = std::make_unique<SilentSoundOutput>();
    // Points into the output handed over below, so it may be read only while that output lives; it
    // stays null when no output is asked for.
    sound_calls = &out->calls();
    return out;
  };
  options.detect_language = [] { return std::string("CHN"); };
  options.join_bound = std::chrono::milliseconds(300);
  app = std::make_unique<DunmereApp>(*state, std::move(hooks), options);
  return *app;
}

void AppStartTest::start() {
  app->build();
  app->window()->resize(1280, 720);
  app->window()->show();
  app->on_start();
}

void AppStartTest::run_worker_to_table(double wait_ends) {
  using testsupport::eventually;
  // The worker registers its wait from its own thread; moving the clock before that could miss it.
  ASSERT_TRUE(eventually([&] { return clock.has_call_due_at(wait_ends); }));
  clock.advance(wait_ends - clock.now());
  ASSERT_TRUE(eventually([&] { return !app->startup_worker_running(); }));
  EXPECT_EQ(app->sm->current(), QStringLiteral("splash"));
  // The table is due 0.1 s after the wait: with wait_ends 1.0 the splash is still current at 1.099
  // and the table comes at 1.1.
  clock.advance(0.099);
  EXPECT_EQ(app->sm->current(), QStringLiteral("splash"));
  clock.advance(0.001);
}

// Null until the single-player screen exists; the two readers below then give an empty text and
// false.
table::GameScreen* AppStartTest::table_root() const {
  screens::SinglePlayerScreen* screen = app->single_player_screen.data();
  return screen != nullptr ? screen->root : nullptr;
}

QString AppStartTest::message_line() const {
  table::GameScreen* root = table_root();
  return root != nullptr ? widgets_of(root).message_label->text() : QString();
}

bool AppStartTest::load_enabled() const {
  table::GameScreen* root = table_root();
  return root != nullptr && widgets_of(root).load_button->isEnabled();
}

widgetry::Popup* AppStartTest::open_popup() const {
  const auto popups = app->window()->findChildren<widgetry::Popup*>();
  for (auto it = popups.rbegin(); it != popups.rend(); ++it)
    if ((*it)->is_open()) return *it;
  return nullptr;
}

}  // namespace tarnwick::app::testing
