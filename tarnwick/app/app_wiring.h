// Where the application object, the table screens, the sign-in and the realtime channels meet:
// the presence channel made at load with the online table's handlers (the kick of this login by a
// newer one signs the user out), the sign-in made once the load has settled the endpoints, its
// hooks on the single-player table (message line, account buttons, own seat), the account button,
// and the application's hooks (session start, pause and resume, the guided tour, the stop of
// the channels).
#pragma once

#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/dashboard/dashboard_hooks.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/load_sequence.h>
#include <tarnwick/signin/signin.h>

#include <memory>
#include <string>

namespace tarnwick::app {

class AppWiring {
 public:
  // `base_hooks` may set what the sign-in takes from outside the table (the browser, today's
  // date, the callback server's listen step); the table's hooks are set here.
  explicit AppWiring(shell::AppState& state, signin::SigninHooks base_hooks = {},
                     signin::ProviderConfig provider = {});
  // Also ends the sign-in's work; after the application's stop.
  ~AppWiring();
  AppWiring(const AppWiring&) = delete;
  AppWiring& operator=(const AppWiring&) = delete;

  // For the load: the presence channel, created with the online table's presence handlers.
  shell::LoadHooks load_hooks();
  // GUI thread, once the load has run: the sign-in, its platform wiring and the account button.
  void after_load();
  // The application object's hooks.
  AppHooks app_hooks();

  // Null before after_load.
  signin::Signin* signin() const { return signin_.get(); }

  // The presence channel's kick (close code 4001), on the GUI thread: the online table is left,
  // the user signed out, and a warning says why.
  void on_ws_kicked(const std::string& reason, int code);

 private:
  // What the sign-in reaches outside it: the presence channel, the tables' message line, account
  // buttons and own seat, the online table it leaves, the table's sizes.
  signin::SigninHooks signin_hooks();
  // What the dashboard signs out through, opens the sign-in with, and makes friends panels with.
  dashboard::DashboardHooks dashboard_hooks();
  // The online table the user sits at is left; nothing when the user sits at none.
  void leave_online_table();
  // The sign-in's views of the application's tables.
  void set_account_controls(const signin::AccountControls& controls);
  void refresh_own_seat();

  shell::AppState& state_;
  // The application while it runs (its attach hook); null before and after.
  DunmereApp* app_ = nullptr;
  signin::SigninHooks base_hooks_;
  signin::ProviderConfig provider_;
  std::unique_ptr<signin::Signin> signin_;
  // Checked on the GUI thread by the sign-out a refused refresh posts.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tarnwick::app
