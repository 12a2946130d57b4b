/*
 * Takes the application through its life on a virtual clock: splash, start-up worker, first table,
 * resizes and stop, with hooks in place of the sign-in, the tour and the end of the network. A
 * test loads a state, makes the application, starts it and moves the clock to chosen moments;
 * checks just before and at a due time pin down a delay. Workers run on real threads, so a test
 * first waits until they have reached a known point and only then advances the clock or shuts
 * down.
 */
#include <tarnwick/app/tests/app_start_fixture.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <testsupport/clock/eventually.h>
#include <testsupport/log_capture.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace {

using tarnwick::app::AppHooks;
using tarnwick::app::DunmereApp;
using tarnwick::app::testing::AppStartTest;
using tarnwick::shell::AppState;
using tarnwick::table::CardPictures;
using tarnwick::table::GameScreen;
using tarnwick::table::testing::widgets_of;
using testsupport::eventually;

TEST_F(AppStartTest, UnreachableServerShowsTheSplashThenTheTableSignedOut) {
  load(Server::unreachable);
  // Atomic because the session start is called on the start-up worker's thread and not on the
  // test's.
  std::atomic<int> session_starts{0};
  AppHooks hooks;
  hooks.session_start = [&](AppState&) { ++session_starts; };
  make_app(std::move(hooks));
  start();
  EXPECT_EQ(app->sm->current(), QStringLiteral("splash"));
  EXPECT_EQ(app->window()->windowTitle(), QStringLiteral("Tarnwick"));
  EXPECT_EQ(app->splash_screen->msg_label->text(),
            QStringLiteral("Cannot connect to server. \nPlay in offline mode."));
  EXPECT_TRUE(eventually([&] { return app->splash_screen->logo_splash->frame_count() > 1; }))
      << "the logo's animation comes after the first frame";
  run_worker_to_table(1.0);
  EXPECT_EQ(app->sm->current(), QStringLiteral("single_player"));
  EXPECT_EQ(app->shown_table().screen(), app->single_player_screen.data());
  EXPECT_EQ(session_starts, 0) << "no session start without a server";
  EXPECT_FALSE(state->session.get().IS_LOGGED_IN);
  EXPECT_EQ(message_line(), QStringLiteral("Cannot connect to server."));
  ASSERT_NE(sound_calls, nullptr) << "the sounds were loaded";
  EXPECT_TRUE(app->sounds().loaded(tarnwick::shell::SoundSlot::sound_play_card));
  EXPECT_TRUE(sound_calls->empty()) << "the music is off by default";
  EXPECT_EQ(open_popup(), nullptr);
  clock.advance(0.5);
  EXPECT_FALSE(app->sm->in_transition()) << "the table takes touches";
}

TEST_F(AppStartTest, AnsweringServerRunsTheSessionStartAndSettlesTheVersionNotice) {
  load(Server::answering);
  // A slow version answer: the table still waits for its notice.
  fake.script("GET", "/version/", [] {
    // The 300 ms pass in real time while the splash's wait is virtual, so the clock can reach the
    // end of that wait before the answer is in.
    auto r = testsupport::ScriptedReply::text(200, "2.0.0\n");
    r.delay = std::chrono::milliseconds(300);
    return r;
  }());
  // Scripted before start(), after which the worker may ask at once. The 4 given here has to
  // arrive as MAX_LOAD_COUNT below.
  fake.script("GET", "/api/gameparams/",
              testsupport::ScriptedReply::json(
                  200, {{"payload", {{"game", {{"max_load_count_premium", 4}}}}}}));
  AppHooks hooks;
  // Does what a successful sign-in leaves behind: a stored token pair of a fresh account and the
  // raised flag. Without the flag the worker would not ask for the game parameters, as the next
  // test shows.
  hooks.session_start = [&](AppState& s) {
    const int user = fake.add_account("mei@example.com", "pw-123456");
    const auto tokens = fake.issue_tokens(user);
    s.token_manager->save_tokens(tokens.access, tokens.refresh);
    s.session.with([](tarnwick::shell::SessionState& session) { session.IS_LOGGED_IN = true; });
  };
  make_app(std::move(hooks));
  testsupport::LogCapture log;
  start();
  EXPECT_EQ(app->splash_screen->msg_label->text(),
            QStringLiteral("Connected to server, loading the game..."));
  run_worker_to_table(1.0);
  EXPECT_EQ(app->sm->current(), QStringLiteral("single_player"));
  EXPECT_EQ(message_line(), QStringLiteral("Current version 1.0. A new version 2.0.0 is "
                                           "available, download at the website."));
  EXPECT_EQ(state->game.get().tunables.MAX_LOAD_COUNT, 4) << "the server's game parameters";
  EXPECT_TRUE(load_enabled()) << "signed in";
  EXPECT_TRUE(fake.wait_for_requests("/api/ping/", 1, std::chrono::seconds(5)));
}

// The counterpart of the test above: the hook runs but leaves the flag down. The worker has ended
// before the checks, so an empty request list means that it never asked.
TEST_F(AppStartTest, ASignedOutSessionStartLoadsNoGameParameters) {
  load(Server::answering);
  AppHooks hooks;
  hooks.session_start = [](AppState&) {};
  make_app(std::move(hooks));
  start();
  run_worker_to_table(1.0);
  EXPECT_TRUE(fake.requests_to("/api/gameparams/").empty());
  EXPECT_FALSE(load_enabled());
}

TEST_F(AppStartTest, AFailingSessionStartIsLoggedAndTheTableStillComes) {
  load(Server::answering);
  AppHooks hooks;
  // The exception is thrown on the worker's thread, where leaving it uncaught would end the whole
  // program; the start has to catch it, log it under the step's name and go on.
  hooks.session_start = [](AppState&) { throw std::runtime_error("token store broken"); };
  make_app(std::move(hooks));
  testsupport::LogCapture log;
  start();
  run_worker_to_table(1.0);
  EXPECT_EQ(app->sm->current(), QStringLiteral("single_player"));
  EXPECT_TRUE(log.contains("Start-up step 'session start' failed: token store broken"));
}

TEST_F(AppStartTest, AFirstRunTakesTheSystemLanguageAndRequestsTheTourAfterTheTable) {
  load(Server::unreachable, /*first_run=*/true);
  std::vector<std::string> tours;
  AppHooks hooks;
  hooks.start_single_player_tour = [&](QWidget*, tarnwick::table::TableScreen* screen,
                                       const std::string& language) {
    // The screen is folded into the recorded text, so a tour requested for another screen would
    // read "CHN ?" and fail the comparison at the end.
    tours.push_back(language + (screen == app->single_player_screen.data() ? " table" : " ?"));
  };
  make_app(std::move(hooks));
  testsupport::LogCapture log;
  start();
  EXPECT_EQ(app->window()->windowTitle(), QStringLiteral("Tarnwick")) << "taken before the switch";
  EXPECT_EQ(state->settings.get().language, "CHN");
  EXPECT_EQ(state->texts.get().get_text("window_title"), "Tarnwick 找朋友");
  // A second Storage on the same folder reads the file back, so the check sees what was written
  // and not the settings in memory.
  const auto saved = tarnwick_storage::Storage(data.path()).load_params();
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["first_time_run"], false);
  EXPECT_EQ((*saved)["language"], "CHN");
  EXPECT_TRUE(
      log.contains("First time run: detected system language as CHN. Set game language to CHN."));
  EXPECT_EQ(app->splash_screen->msg_label->text(),
            QStringLiteral("没法连接到服务器。\n离线模式下有些功能不可用。"));
  // A first run holds the splash for 1.5 s instead of 1.0 s. The table follows at 1.6 s and the
  // tour 0.5 s after it, at 2.1 s, which the two steps of 0.499 and 0.001 pin down.
  run_worker_to_table(1.5);
  EXPECT_EQ(app->sm->current(), QStringLiteral("single_player"));
  EXPECT_EQ(message_line(), QStringLiteral("Cannot connect to server."))
      << "the notice of the load, in the language of the load";
  clock.advance(0.499);
  EXPECT_TRUE(tours.empty());
  clock.advance(0.001);
  EXPECT_EQ(tours, (std::vector<std::string>{"CHN table"}));
}

TEST_F(AppStartTest, WithoutAnAudioDeviceNoSoundLoadsAndAWarningOpensOverTheTable) {
  load(Server::unreachable, false, /*no_audio=*/true);
  make_app();
  start();
  run_worker_to_table(1.0);
  // The fixture offers a silent output here as well; the start is expected not to ask for it once
  // the load has found no audio.
  EXPECT_EQ(app->sounds().output(), nullptr) << "no audio system was started";
  EXPECT_FALSE(app->sounds().loaded(tarnwick::shell::SoundSlot::bg_music));
  widgetry::Popup* popup = open_popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->title(), QStringLiteral("Sound Device"));
  app->stop_sounds();  // nothing loaded: nothing to stop
}

TEST_F(AppStartTest, ASecondTableLoadSwitchesToTheSameScreen) {
  load(Server::unreachable);
  make_app();
  start();
  run_worker_to_table(1.0);
  auto* first = app->single_player_screen.data();
  testsupport::LogCapture log;
  app->load_gui_single();
  EXPECT_EQ(app->single_player_screen.data(), first);
  // The two names are the splash and the one table; a table built again under a new name would
  // make three.
  EXPECT_EQ(app->sm->screen_names().size(), 2);
  EXPECT_TRUE(log.contains("load_gui_single: SinglePlayerScreen already exists; just switching"));
}

TEST_F(AppStartTest, ResizesRescaleTheTableAndAResizeBeforeAnyTableDoesNothingElse) {
  load(Server::unreachable);
  make_app();
  start();
  ASSERT_TRUE(eventually([&] { return clock.has_call_due_at(1.0); }));
  app->window()->resize(1600, 1200);
  // Both sides are twice those of 800 by 600, the window at which the font has its plain
  // FONT_SIZE, hence the scale 2.0. The shared sizes change at once, even with no table to apply
  // them to.
  EXPECT_DOUBLE_EQ(tarnwick::table::table_sizes().scale, 2.0);
  EXPECT_DOUBLE_EQ(tarnwick::table::table_sizes().font_size, state->facts.sizes.FONT_SIZE * 2);
  clock.advance(0.1);  // the deferred update finds no table and returns
  // The argument is a moment and not a duration: the clock stands at 0.1 after the step above, so
  // it moves by 0.9 to reach 1.0.
  run_worker_to_table(1.0);
  GameScreen* table = table_root();
  ASSERT_NE(table, nullptr);
  GameScreen& root = *table;
  EXPECT_DOUBLE_EQ(widgets_of(root).new_button->font_size(), state->facts.sizes.FONT_SIZE * 2)
      << "the table is built with the sizes of the moment";
  // The widgets follow a resize 0.1 s later: the doubled font is still there at 0.099 s and gone
  // at 0.1 s.
  app->window()->resize(800, 600);
  clock.advance(0.099);
  EXPECT_DOUBLE_EQ(widgets_of(root).new_button->font_size(), state->facts.sizes.FONT_SIZE * 2);
  clock.advance(0.001);
  EXPECT_DOUBLE_EQ(widgets_of(root).new_button->font_size(), state->facts.sizes.FONT_SIZE);
  EXPECT_DOUBLE_EQ(widgets_of(root).help_box->spacing(), 12.0)
      << "the gaps keep their first window";
}

TEST_F(AppStartTest, AStopDuringTheSplashEndsEveryThreadAndTheServices) {
  load(Server::unreachable);
  make_app();
  testsupport::LogCapture log;
  start();
  // Makes sure that the worker is inside its wait. Nothing advances the clock during the shutdown,
  // so the stop itself has to end that wait.
  ASSERT_TRUE(eventually([&] { return clock.has_call_due_at(1.0); }));
  app->shutdown();
  EXPECT_FALSE(app->startup_worker_running());
  EXPECT_TRUE(state->shutdown_flag.stop_requested());
  EXPECT_EQ(state->api_client, nullptr);
  EXPECT_EQ(state->http, nullptr);
  EXPECT_TRUE(log.contains("==== Bye! See you next time! ===="));
  // Five seconds go well past the moment the table was due, so a call left behind on the clock
  // would show it here.
  clock.advance(5);
  EXPECT_EQ(app->sm->current(), QStringLiteral("splash")) << "a stopped start shows no table";
}

TEST_F(AppStartTest, TheStopStopsTheSoundsAndWaitsForABusyWorkerWithinItsBound) {
  load(Server::answering);
  std::atomic<bool> release{false};
  std::vector<std::string> order;
  AppHooks hooks;
  // A session start stuck in a request until the requests are ended.
  hooks.session_start = [&](AppState&) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  hooks.stop_requests = {[&] { order.push_back("presence"); }, [&] { order.push_back("table"); }};
  // The stuck session start watches only this flag, not the stop request, so the worker can end
  // only after the abort. Joining it before that step would use up the whole bound and leave it
  // running.
  hooks.abort_requests = [&] {
    order.push_back("abort");
    release = true;
  };
  hooks.thread_joins = {[&](std::chrono::milliseconds) {
    order.push_back("join");
    return true;
  }};
  hooks.stop_services = [&](AppState& s) {
    order.push_back("services");
    s.stop_services();
  };
  make_app(std::move(hooks));
  start();
  ASSERT_TRUE(eventually([&] { return clock.has_call_due_at(1.0); }));
  // Advanced in two steps because the call due at 1.1 is placed only after the wait ending at 1.0
  // is over; a single step of 1.1 could start its 0.1 s too late.
  clock.advance(1.0);
  ASSERT_TRUE(eventually([&] { return clock.has_call_due_at(1.1); }));
  clock.advance(0.1);  // the sounds load
  ASSERT_NE(sound_calls, nullptr);
  app->shutdown();
  EXPECT_FALSE(app->startup_worker_running());
  // Channels are told to end before the requests are aborted, and the services go last, once the
  // threads that may use them are joined.
  EXPECT_EQ(order, (std::vector<std::string>{"presence", "table", "abort", "join", "services"}));
  EXPECT_EQ(sound_calls->front(), "bg_music.ogg stop") << "the music is stopped first";
  EXPECT_EQ(sound_calls->back(), "play_card.ogg unload");
  EXPECT_EQ(sound_calls->size(), 20u);
}

TEST_F(AppStartTest, TheStopEndsTheCardPicturesWorkerBeforeTheServices) {
  load(Server::unreachable);
  // Empty until the hook runs, so the comparison with false also fails when the hook was never
  // called.
  std::optional<bool> scaling_at_services;
  AppHooks hooks;
  hooks.stop_services = [&](AppState& s) {
    scaling_at_services = app->card_pictures().worker_running();
    s.stop_services();
  };
  make_app(std::move(hooks));
  auto& pictures = app->card_pictures();
  // start() is left out on purpose: preparing pictures alone sets their worker going, and the stop
  // has to end it in an application that was never started.
  pictures.prepare({{QSizeF(41, 59), widgetry::FitMode::contain}});
  ASSERT_TRUE(pictures.worker_running());
  app->shutdown();
  EXPECT_EQ(scaling_at_services, false);
  pictures.finish_preparing();  // nothing is left waiting for a worker
  EXPECT_FALSE(pictures.worker_running());
}

// The whole life: run() builds, starts and enters the event loop; closing the window ends it, and
// run() returns only once every thread is joined.
TEST_F(AppStartTest, ClosingTheWindowEndsTheRunWithEveryThreadJoined) {
  load(Server::unreachable);
  make_app();
  testsupport::LogCapture log;
  // Fires in real time once run() has entered the event loop, when the window has been built and
  // shown. With the application as its context, the call is dropped if the application is
  // destroyed first.
  QTimer::singleShot(50, app.get(), [this] {
    ASSERT_NE(app->window(), nullptr);
    EXPECT_TRUE(app->window()->isVisible());
    app->window()->close();
  });
  EXPECT_EQ(app->run(), 0);
  EXPECT_TRUE(app->stopped());
  EXPECT_FALSE(app->startup_worker_running());
  EXPECT_EQ(state->api_client, nullptr);
  EXPECT_TRUE(log.contains("==== Bye! See you next time! ===="));
  // The virtual clock never moves in this test, so the worker's wait cannot run out and the table
  // never comes; closing the window is what ends the wait.
  EXPECT_EQ(app->sm->current(), QStringLiteral("splash"));
}

}  // namespace
