// The application object: it builds the window with the splash screen, runs the start-up worker
// beside it (wait, sounds, session start, game parameters, then the single-player table), runs
// the start checks, follows the window's size, and stops every thread it started, in order.
#pragma once

#include <tarnwick/app/app_window.h>
#include <tarnwick/app/sounds.h>
#include <tarnwick/app/splash_screen.h>
#include <tarnwick/app/worker_thread.h>
#include <tarnwick/dashboard/records_popup.h>
#include <tarnwick/screens/screen_context.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/shown_table.h>
#include <widgetry/float_layout.h>
#include <widgetry/screen_manager.h>

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::screens {
class SinglePlayerScreen;
class MultiPlayerScreen;
}  // namespace tarnwick::screens

namespace tarnwick::table {
class TableScreen;
}

namespace tarnwick::app {
class DunmereApp;
class SinglePlayerWiring;
class OnlineWiring;
}  // namespace tarnwick::app

namespace tarnwick::app {

// Where later subsystems join the application. Every hook may stay empty.
struct AppHooks {
  // The session start of a returning user, on the start-up worker; blocking. Empty: the start
  // stays signed out.
  std::function<void(shell::AppState&)> session_start;
  // The application goes to the background and comes back (the presence channel).
  std::function<void()> on_pause;
  std::function<void()> on_resume;
  // The guided tour: the overlay, made hidden in the current language and laid above every
  // screen, and the first run's tour over the single-player screen.
  std::function<QWidget*(const std::string& language)> create_tour_overlay;
  std::function<void(QWidget* overlay, table::TableScreen* screen, const std::string& language)>
      start_single_player_tour;
  // At the stop, in order, right after the stop event is set: the presence channel, the table
  // channel, the human seat's waiting round. Each returns at once.
  std::vector<std::function<void()>> stop_requests;
  // Then the joins of the threads those steps stopped, each given the bound; false: not ended.
  std::vector<std::function<bool(std::chrono::milliseconds)>> thread_joins;
  // Called when a thread is still busy once the bound has passed (a request still in flight):
  // ends what it waits for. Then the stop waits for it again.
  std::function<void()> abort_requests;
  // Last, once every thread is joined: the services. Empty: AppState::stop_services.
  std::function<void(shell::AppState&)> stop_services;
  // The sign-in popup (the login button, the round's reminder).
  std::function<void()> open_login_popup;
  // The table's account commands (the dashboard and the friends buttons) set into a screen's
  // handlers; what they open tells the table `shown` shows.
  std::function<void(screens::TableHandlers&, const table::ShownTable& shown)> add_account_commands;
  // The application, once it is made, and null when it begins to go: what works on its tables
  // and its online table from outside holds it only in between.
  std::function<void(DunmereApp*)> attach;
};

struct AppOptions {
  std::function<std::unique_ptr<SoundOutput>()> make_sound_output = make_sound_output;
  // How long the stop waits for each thread before it asks the requests to end.
  std::chrono::milliseconds join_bound{1500};
  // How long the start-up worker waits for the start checks' notice before the table opens.
  std::chrono::milliseconds start_checks_bound{8000};
  // A first run takes the system's language in build (off for the screenshot mode, which
  // changes no settings).
  bool first_run_language = true;
  // The system's language on a first run; empty: the platform's own sources.
  std::function<std::string()> detect_language;
  // Runs once the window has shown its first frame (work that need not hold up the splash).
  std::function<void()> after_first_frame;
};

class DunmereApp : public QObject {
  Q_OBJECT

 public:
  explicit DunmereApp(shell::AppState& state, AppHooks hooks = {}, AppOptions options = {});
  ~DunmereApp() override;

  // GUI thread, once: the window (not shown yet) with the screen manager on the splash screen,
  // then the start-up worker. Returns the root layout.
  widgetry::FloatLayout* build();
  // The start checks on a worker: probe, version notice, install ping.
  void on_start();
  bool on_pause();
  bool on_resume();
  // The stop's first half, on the GUI thread while the event loop still runs: the stop event,
  // the stop requests, the start-up worker's stop, the sounds, the farewell line. Once.
  void on_stop();
  // The whole stop: on_stop, then every thread joined, then the services. Once; run() calls it.
  void shutdown();
  // build, show, on_start, the event loop, shutdown. Returns the event loop's code.
  int run();

  // GUI thread: the single-player table becomes current (built the first time).
  void load_gui_single();
  // GUI thread: the multiplayer table becomes current (built the first time).
  void show_multi_player();
  // GUI thread: the multiplayer table slides up, or the single-player table down, and becomes
  // the current table.
  void show_table_screen(bool multi_player);
  void load_sounds_async();
  void stop_sounds();
  std::unique_ptr<Sound> preload_sound(const std::filesystem::path& file);
  // The start-up worker's body.
  void initialize_game_screen(const std::stop_token& stop);
  // Reads the window's size into the table sizes and schedules the table's update.
  void on_window_resize();

  shell::AppState& state() { return state_; }
  // The table screen shown now (GUI thread).
  const table::ShownTable& shown_table() const { return shown_table_; }
  // The card pictures' cache of the application's tables.
  table::CardPictures& card_pictures() { return card_pictures_; }
  // The records popups of the application's rounds, single-player and online (GUI thread).
  dashboard::RecordsPopups& records_popups() { return records_popups_; }
  // `text` on the message line of the table shown now, if one is.
  void show_table_message(const std::string& text);
  // What the settings' entry points are handed: the table screens, the window, the sounds, the
  // tour. Valid while the application lives.
  settings::SettingsHooks settings_hooks();
  // The single-player table's root: made with the application, since the single-player round is
  // wired to it, and placed in its screen when that is built.
  table::GameScreen& single_player_table() { return *single_player_table_; }
  // The single-player game's commands (made with the application).
  SinglePlayerWiring& single_player() { return *single_player_; }
  // The online table (made with the application); null once the application is going.
  OnlineWiring* online() { return online_.get(); }
  Sounds& sounds() { return sounds_; }
  AppWindow* window() const { return window_.get(); }
  bool startup_worker_running() const { return startup_.running(); }
  bool stopped() const { return stopped_; }

  QString title;
  QString icon;
  widgetry::ScreenManager* sm = nullptr;
  SplashScreen* splash_screen = nullptr;
  widgetry::FloatLayout* root_layout = nullptr;
  QWidget* tour_overlay = nullptr;
  QPointer<screens::SinglePlayerScreen> single_player_screen;
  QPointer<screens::MultiPlayerScreen> multi_player_screen;

 private:
  // Runs `fn` on the GUI thread after `delay`, unless the application is gone by then.
  void post(double delay, std::function<void()> fn);
  void first_run_language();
  void join_within_bounds(const char* what,
                          const std::function<bool(std::chrono::milliseconds)>& join);
  // What a table root of this application reaches outside it, and a screen's button handlers.
  table::TableHooks table_hooks();
  screens::TableHandlers table_handlers(bool multi_player);

  shell::AppState& state_;
  AppHooks hooks_;
  AppOptions options_;
  Sounds sounds_;
  // GUI thread: builds the single-player table once, without showing it.
  void build_single_player_screen();
  // What a table screen is built from, with the application's card pictures.
  screens::ScreenContext table_screen_context();

  table::ShownTable shown_table_;
  dashboard::RecordsPopups records_popups_;
  // Before the tables that draw from it, so it goes after them.
  table::CardPictures card_pictures_{state_.facts};
  // Owned here until its screen is built, then by the screen.
  std::unique_ptr<table::GameScreen> unplaced_single_player_table_;
  table::GameScreen* single_player_table_ = nullptr;

  std::unique_ptr<AppWindow> window_;
  std::unique_ptr<SinglePlayerWiring> single_player_;
  std::unique_ptr<OnlineWiring> online_;
  WorkerThread startup_;
  // Stopped after the threads that draw, before the services.
  table::CardPictureWorker card_picture_worker_{card_pictures_};
  std::shared_ptr<Gate> version_settled_ = std::make_shared<Gate>();
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  bool stopped_ = false;
  bool shut_down_ = false;
  bool table_shown_ = false;
  bool single_player_switched_ = false;  // load_gui_single has made the table current once
  bool suspended_ = false;
};

}  // namespace tarnwick::app
