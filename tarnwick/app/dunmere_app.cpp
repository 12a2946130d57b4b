/*
 * Brings the application up and down around one GUI thread and one start-up worker. build makes
 * the window on the splash screen and starts the worker, which waits, signs in and then hands its
 * GUI work back through post; the posted steps build the single-player table and switch to it. The
 * switches between tables keep the screen manager and shown_table_ in step, and later callbacks
 * find their table through the latter. Stopping has two halves: on_stop only asks, shutdown then
 * joins each thread before the services go, and the destructor runs both if nobody has.
 */
#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>
#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/app/online_wiring.h>
#include <tarnwick/app/single_player_wiring.h>
#include <tarnwick/app/startup_trace.h>
#include <tarnwick/app/table_wiring.h>
#include <tarnwick/screens/screen_context.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/settings/settings_commands.h>
#include <tarnwick/settings/warning_popup.h>
#include <tarnwick/shell/gui_language.h>
#include <tarnwick/shell/language_detect.h>
#include <tarnwick/shell/service_calls.h>
#include <tarnwick/shell/window_resize.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/theme_rgba.h>
#include <tarnwick/table/trick_history.h>
#include <uiclock/pacer.h>
#include <uiclock/schedule_once.h>
#include <widgetry/popup.h>

#include <QApplication>
#include <QIcon>

#include <exception>

namespace tarnwick::app {

namespace {

// A failing step is logged and the start goes on.
template <class Step>
void guarded(const char* what, Step&& step) {
  // Both handlers are needed: the second takes whatever is not a std::exception. The stop uses
  // this too, so one throwing request does not keep the rest from being asked.
  try {
    step();
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("Start-up step '{}' failed: {}", what, e.what());
  } catch (...) {
    TARN_LOG_ERROR("Start-up step '{}' failed with an unknown error", what);
  }
}

}  // namespace

// The table root comes before the two wirings, because they are handed *this and
// single_player_table() dereferences the pointer set here.
DunmereApp::DunmereApp(shell::AppState& state, AppHooks hooks, AppOptions options)
    : state_(state),
      hooks_(std::move(hooks)),
      options_(std::move(options)),
      sounds_(options_.make_sound_output) {
  // Until the table takes input: no card is shown before then.
  card_pictures_.defer_preparing();
  unplaced_single_player_table_ = std::make_unique<table::GameScreen>(state_);
  unplaced_single_player_table_->set_card_pictures(card_pictures_);
  single_player_table_ = unplaced_single_player_table_.get();
  single_player_ = std::make_unique<SinglePlayerWiring>(*this, hooks_.open_login_popup);
  online_ = std::make_unique<OnlineWiring>(*this);
  // Only now: table_hooks dereferences both single_player_ and online_.
  single_player_table_->set_hooks(table_hooks());
  table::table_sizes() = shell::base_table_sizes(state_.facts.sizes);
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QCoreApplication::aboutToQuit, this, &DunmereApp::on_stop);
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
      // suspended_ pairs the calls: a resume is reported only after a pause. Going from active to
      // inactive and back to active, as when the window merely loses focus, calls neither.
      if (s == Qt::ApplicationSuspended && !suspended_) {
        suspended_ = true;
        on_pause();
      } else if (s == Qt::ApplicationActive && suspended_) {
        suspended_ = false;
        on_resume();
      }
    });
  }
  // Last, so whoever receives the pointer finds the tables and both wirings in place.
  if (hooks_.attach) hooks_.attach(this);
}

// shutdown has to come first, since it still uses both wirings while it joins the threads. Outside
// holders are then told to let go before the objects they may reach are reset.
DunmereApp::~DunmereApp() {
  shutdown();
  if (hooks_.attach) hooks_.attach(nullptr);
  online_.reset();
  single_player_.reset();
  shown_table_.show(nullptr);
  // The popups were given window_.get() in build, and window_ is destroyed with the members right
  // after this body.
  widgetry::Popup::set_default_window(nullptr);
  // From here on every function still queued by post finds its weak pointer expired and does
  // nothing.
  alive_.reset();
}

// The single-player and the multiplayer root each get a set built here, in the same order: the
// application's hooks first, then what each wiring adds to them.
table::TableHooks DunmereApp::table_hooks() {
  table::TableHooks hooks = app_table_hooks(*this);
  single_player_->add_hooks(hooks);
  online_->add_hooks(hooks);
  return hooks;
}

// The multiplayer screen leaves early with the table and online commands; the settings, account
// and single-player commands go to the single-player screen alone.
screens::TableHandlers DunmereApp::table_handlers(bool multi_player) {
  screens::TableHandlers handlers;
  add_table_commands(handlers);
  if (multi_player) {
    online_->add_commands(handlers);
    return handlers;
  }
  settings::add_settings_commands(handlers, state_, settings_hooks());
  if (hooks_.add_account_commands) hooks_.add_account_commands(handlers, shown_table_);
  single_player_->add_commands(handlers);
  return handlers;
}

// Callable from the start-up worker. The weak pointer is only tested and not held while `fn` runs,
// which is enough because `fn` and the destructor both belong to the GUI thread.
void DunmereApp::post(double delay, std::function<void()> fn) {
  std::weak_ptr<int> alive = alive_;
  uiclock::schedule_once(
      [alive, fn = std::move(fn)] {
        if (alive.lock()) fn();
      },
      delay);
}

// Changes s.params but not IS_FIRST_TIME_RUN, which the start-up worker and load_gui_single still
// read later in the same run to choose the longer wait and the tour.
void DunmereApp::first_run_language() {
  const std::string language =
      options_.detect_language
          ? options_.detect_language()
          : shell::detect_default_language(shell::system_language_sources(state_.facts.PLAT_FORM));
  // The callback returns a copy of the parameters, so the saving below works on that copy, outside
  // the settings access.
  const shell::SettingsRecord params = state_.settings.with([&](shell::Settings& s) {
    s.params.set_first_time_run(false);
    s.params.set_language(language);
    return s.params;
  });
  // Without storage nothing is saved, and a failed save is only logged; the language still applies
  // to this run.
  guarded("save the settings", [&] {
    if (state_.storage) state_.storage->save_params(params.record());
  });
  TARN_LOG_INFO("First time run: detected system language as {}. Set game language to {}.",
                language, language);
  guarded("language texts", [&] { shell::set_gui_language(state_, language, true); });
}

// A second call returns the existing layout and starts no second worker.
widgetry::FloatLayout* DunmereApp::build() {
  if (root_layout != nullptr) return root_layout;
  const shell::Settings settings = state_.settings.get();
  title = QString::fromStdString(state_.texts.get().get_text("window_title"));
  icon = QString::fromStdString(state_.facts.icon_file);
  window_ = std::make_unique<AppWindow>();
  window_->setWindowTitle(title);
  if (!state_.facts.device.IS_MOBILE)
    window_->resize(state_.facts.device.RUNNING_WINDOW_SIZE.first,
                    state_.facts.device.RUNNING_WINDOW_SIZE.second);
  window_->set_clear_color(widgetry::to_qcolor(table::rgba_of(settings.background_color)));
  if (settings.IS_FIRST_TIME_RUN && options_.first_run_language) first_run_language();

  sm = new widgetry::ScreenManager();
  sm->setObjectName(QStringLiteral("sm"));
  sm->set_slide_direction(widgetry::SlideDirection::up);
  splash_screen = new SplashScreen(splash_facts(state_));
  sm->add_screen(splash_screen);
  sm->set_current(QStringLiteral("splash"));
  // Ends the deferral begun in the constructor. It waits for the end of the slide, so preparing
  // pictures does not compete with the animation; table_shown_ makes later returns to this screen
  // do nothing.
  connect(sm, &widgetry::ScreenManager::transition_finished, this, [this](const QString& name) {
    if (name != QStringLiteral("single_player") || table_shown_) return;
    table_shown_ = true;
    startup_trace("table_ready");
    card_pictures_.resume_preparing();
  });

  root_layout = new widgetry::FloatLayout();
  root_layout->setObjectName(QStringLiteral("root_layout"));
  root_layout->add_widget(sm);
  window_->set_root(root_layout);
  if (hooks_.create_tour_overlay) {
    // Read afresh rather than from the `settings` copy above, which was taken before a first run
    // chose its language.
    tour_overlay = hooks_.create_tour_overlay(state_.settings.get().language);
    if (tour_overlay != nullptr) root_layout->add_widget(tour_overlay);
  }
  window_->on_size_changed = [this] { on_window_resize(); };
  window_->on_first_frame = [this] {
    startup_trace("splash_first_frame");
    // The logo's archive and the window icon are the window's first pictures; they need not
    // hold up the splash.
    splash_screen->load_logo();
    window_->setWindowIcon(QIcon(icon));
    if (options_.after_first_frame) options_.after_first_frame();
  };
  widgetry::Popup::set_default_window(window_.get());

  // Last, because the functions the worker posts use sm, window_ and the overlay made above.
  startup_.start([this](std::stop_token stop) { initialize_game_screen(stop); });
  return root_layout;
}

void DunmereApp::on_start() {
  // The callback holds its own share of the gate and not `this`, so an answer that comes late
  // still has a gate to open.
  shell::start_checks_async(state_, {}, this, [gate = version_settled_] { gate->open(); });
}

bool DunmereApp::on_pause() {
  if (hooks_.on_pause) hooks_.on_pause();
  return true;
}

bool DunmereApp::on_resume() {
  if (hooks_.on_resume) hooks_.on_resume();
  return true;
}

// Runs off the GUI thread, so whatever touches widgets goes through post. The stop is asked again
// after each blocking step, so that a closing application does not go on to the next one. With no
// connection and the gate already open, the switch to the table is due about 1.0 + 0.1 = 1.1 s
// after the worker starts, or 1.6 s on a first run.
void DunmereApp::initialize_game_screen(const std::stop_token& stop) {
  // A first run's language settles first: the table comes half a second later.
  const double first_wait = state_.settings.get().IS_FIRST_TIME_RUN ? 1.5 : 1.0;
  if (!uiclock::sleep_for(first_wait, stop)) return;
  if (!state_.facts.NO_AUDIO_DRIVER) post(0.1, [this] { load_sounds_async(); });
  if (state_.facts.isConnected) {
    guarded("session start", [&] {
      if (hooks_.session_start) hooks_.session_start(state_);
    });
    if (stop.stop_requested()) return;
    // The session is read only after the session start, which may just have signed the user in.
    if (state_.session.get().IS_LOGGED_IN)
      guarded("game parameters", [&] { shell::set_game_parameters(state_); });
    if (stop.stop_requested()) return;
  }
  // A false result can mean a stop or a time-out. The stop leaves silently; the time-out is logged
  // and the table opens all the same.
  if (!version_settled_->wait_for(options_.start_checks_bound, stop)) {
    if (stop.stop_requested()) return;
    TARN_LOG_WARN("The start checks have not answered in time; the table opens without them.");
  }
  // The table is built at the start of the last tenth of a second rather than at its end, so
  // the switch does not wait for the building.
  post(0.0, [this] { build_single_player_screen(); });
  post(0.1, [this] { load_gui_single(); });
}

screens::ScreenContext DunmereApp::table_screen_context() {
  screens::ScreenContext ctx = screens::screen_context(state_, window_->size());
  ctx.card_pictures = &card_pictures_;
  return ctx;
}

// Runs ahead of the switch and again from load_gui_single; whichever comes first builds, the other
// returns at once.
void DunmereApp::build_single_player_screen() {
  if (single_player_screen) return;
  TARN_LOG_INFO("load_gui_single: creating SinglePlayerScreen");
  // release passes the root to the screen. single_player_table_ keeps pointing at the same object,
  // so the round wired to it in the constructor notices no change.
  auto* screen = new screens::SinglePlayerScreen(table_screen_context(), table_handlers(false),
                                                 unplaced_single_player_table_.release());
  single_player_screen = screen;
  sm->add_screen(screen);
}

void DunmereApp::load_gui_single() {
  // The screen normally exists already on the first switch, having been built ahead, so its
  // existence alone cannot tell a repeated switch; the flag does.
  if (single_player_switched_ && single_player_screen)
    TARN_LOG_INFO("load_gui_single: SinglePlayerScreen already exists; just switching");
  build_single_player_screen();
  single_player_switched_ = true;
  sm->set_current(QStringLiteral("single_player"));
  shown_table_.show(single_player_screen.data());
  if (state_.settings.get().IS_FIRST_TIME_RUN) {
    // The language is read when the tour starts, not when it is posted, so a change within that
    // half second counts.
    post(0.5, [this] {
      if (hooks_.start_single_player_tour)
        hooks_.start_single_player_tour(tour_overlay, single_player_screen.data(),
                                        state_.settings.get().language);
    });
  }
  // After shown_table_.show, because the popup is given shown_table_ and needs the new table in
  // it.
  if (state_.facts.NO_AUDIO_DRIVER) {
    const bool english = state_.settings.get().language == "ENG";
    settings::open_warning_popup(
        state_, &shown_table_,
        english ? QStringLiteral("Sound Device") : QStringLiteral("声音设备"),
        english ? QStringLiteral("No audio device found. Sound effects are disabled.")
                : QStringLiteral("未找到音频设备。音效已禁用。"));
  }
}

// Built on first demand, then reused: the QPointer is null only before that or once the screen has
// been destroyed.
void DunmereApp::show_multi_player() {
  if (!multi_player_screen) {
    auto* screen = new screens::MultiPlayerScreen(table_screen_context(), table_handlers(true));
    screen->root->set_hooks(table_hooks());
    multi_player_screen = screen;
    sm->add_screen(screen);
  }
  sm->set_current(QStringLiteral("multi_player"));
  shown_table_.show(multi_player_screen.data());
}

void DunmereApp::show_table_screen(bool multi_player) {
  if (sm == nullptr) return;
  // Set before the switch below, which slides in this direction.
  sm->set_slide_direction(multi_player ? widgetry::SlideDirection::up
                                       : widgetry::SlideDirection::down);
  if (multi_player) {
    show_multi_player();
  } else if (single_player_screen) {
    // Switches directly instead of through load_gui_single, so coming back from the multiplayer
    // table repeats neither the first run's tour nor the missing-sound warning.
    sm->set_current(QStringLiteral("single_player"));
    shown_table_.show(single_player_screen.data());
  } else {
    load_gui_single();
  }
}

void DunmereApp::load_sounds_async() {
  const shell::Settings settings = state_.settings.get();
  sounds_.load_sounds(settings.music_file, state_.facts.sound_path, settings.music_on);
}

void DunmereApp::stop_sounds() { sounds_.stop_sounds(); }

std::unique_ptr<Sound> DunmereApp::preload_sound(const std::filesystem::path& file) {
  return sounds_.preload_sound(file);
}

// The sizes are shared by the tables and change at once; the redraw follows 0.1 s later. When no
// sizes come back, the old ones stay and nothing is scheduled.
void DunmereApp::on_window_resize() {
  if (!window_) return;
  const QSize size = window_->size();
  const auto sizes = shell::resized_table_sizes(
      {static_cast<double>(size.width()), static_cast<double>(size.height())},
      state_.facts.device.INITIAL_WINDOW_SIZE, state_.facts.sizes);
  if (!sizes) return;
  table::table_sizes() = *sizes;
  const bool is_multi = sm != nullptr && sm->current() == QStringLiteral("multi_player");
  // The root is looked up when the update runs, so it is skipped if no table is shown by then.
  post(0.1, [this, is_multi] {
    if (table::GameScreen* root = shown_table_.root()) root->update_ui(is_multi);
  });
}

// Reached from aboutToQuit and again from shutdown; stopped_ lets only the first call through.
// Nothing here waits for a thread, so the GUI stays free while they wind down.
void DunmereApp::on_stop() {
  if (stopped_) return;
  stopped_ = true;
  state_.shutdown_flag.request_stop();
  for (const auto& request : hooks_.stop_requests) guarded("stop request", request);
  guarded("trick replay", [this] {
    single_player_table_->trick_replay().stop();
    // The multiplayer screen may never have been built.
    if (const screens::MultiPlayerScreen* multi = multi_player_screen.data())
      if (table::GameScreen* root = multi->root) root->trick_replay().stop();
  });
  startup_.request_stop();
  // Now rather than on a later turn: the event loop may end before one comes.
  stop_sounds();
  TARN_LOG_INFO("==== Bye! See you next time! ====");
}

// `join` has to bear repeated calls, as it is asked until it returns true. With the default bound
// of 1500 ms the first warning and the abort come after 1.5 s and the second warning after about 3
// s; from then on it waits in 1.5 s rounds without a limit, since going on would take the services
// from a running thread.
void DunmereApp::join_within_bounds(const char* what,
                                    const std::function<bool(std::chrono::milliseconds)>& join) {
  if (join(options_.join_bound)) return;
  TARN_LOG_WARN("{} has not ended within {} ms; ending its requests.", what,
                options_.join_bound.count());
  if (hooks_.abort_requests) guarded("abort requests", hooks_.abort_requests);
  if (join(options_.join_bound)) return;
  // Only a request still in flight holds it now; the HTTP layer's time-outs end that.
  TARN_LOG_WARN("{} is still waiting for the server; waiting for it to end.", what);
  while (!join(options_.join_bound)) {
  }
}

void DunmereApp::shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  on_stop();
  // The start-up worker goes first: it can still be starting the session or making server calls,
  // which the later joins then cover.
  join_within_bounds("The start-up worker",
                     [this](std::chrono::milliseconds bound) { return startup_.join_for(bound); });
  join_within_bounds("The round", [this](std::chrono::milliseconds bound) {
    return single_player_->game().control().join_for(bound);
  });
  join_within_bounds("A server call", [](std::chrono::milliseconds bound) {
    return backendlink::wait_for_async_calls(bound);
  });
  for (const auto& join : hooks_.thread_joins) join_within_bounds("A background thread", join);
  card_picture_worker_.stop();
  // The table's channel uses the API client until its thread is joined.
  if (online_) online_->table().close_channel();
  if (hooks_.stop_services) {
    hooks_.stop_services(state_);
  } else {
    state_.stop_services();
  }
}

int DunmereApp::run() {
  build();
  window_->show();
  on_start();
  const int code = QApplication::exec();
  // The destructor calls shutdown as well and then finds it done.
  shutdown();
  return code;
}

void DunmereApp::show_table_message(const std::string& text) {
  if (table::GameScreen* root = shown_table_.root()) root->set_message(text);
}

}  // namespace tarnwick::app
