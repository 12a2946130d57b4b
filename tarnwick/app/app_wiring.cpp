/*
 * Connects the sign-in, the presence channel, the dashboard and the application object through
 * hooks, mostly lambdas that capture the wiring object. The load hooks come first, after_load then
 * makes the sign-in, and the attach hook supplies the application pointer. Because hooks can be
 * handed out before their targets exist, they look up the sign-in, the application and the
 * presence manager at the moment of the call and do nothing when one is null. The lambdas hold
 * plain pointers or references, so the wiring and the state must outlive whoever keeps the hooks.
 */
#include <tarnwick/app/app_wiring.h>
#include <tarnwick/app/friends_wiring.h>
#include <tarnwick/app/online_wiring.h>
#include <tarnwick/dashboard/dashboard_entry.h>
#include <tarnwick/online/channel_status_log.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/settings/warning_popup.h>
#include <tarnwick/shell/pause_resume.h>
#include <tarnwick/shell/presence_wiring.h>
#include <tarnwick/signin/login_popup.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/seat_pictures.h>
#include <tarnwick/tour/single_player_tour.h>

#include <uiclock/schedule_once.h>

namespace tarnwick::app {

namespace {

// The user's seat of `root`, from the settings and records of the moment: the nickname, the
// avatar (the default one unless the entry is a plain file name) and the title.
void refresh_own_seat_on(table::GameScreen* root, shell::AppState& state) {
  // A table that is not built yet has no root, and there is nothing to refresh.
  if (root == nullptr) return;
  // One read of the settings serves both nickname and avatar, so the two belong to the same
  // moment.
  const shell::Settings settings = state.settings.get();
  table::SeatChange seat;
  if (const auto nickname = settings.params.nickname()) seat.nickname = *nickname;
  const std::string fallback = shell::avatar_files_default()[0];
  const std::string entry = settings.avatar_files.empty() ? fallback : settings.avatar_files[0];
  seat.avatar_picture = table::avatar_picture(entry, fallback, state.facts.avatar_path);
  const auto titles = state.texts.get().player_level_titles();
  // With no titles there is no valid index, and the seat's title is left unset. Otherwise the
  // level is resolved against the number of titles before it is used as an index.
  if (!titles.empty()) {
    const int level = table::title_level_or_default(state.player_records.get().current_title_level,
                                                    titles.size());
    seat.title = titles[static_cast<std::size_t>(level)];
  }
  root->set_seat(0, seat);
}

// Looks the button up on each call, since there may be no warning popup with an OK button at that
// time.
void enable_warning_ok() {
  if (auto* ok = settings::warning_popup_OK()) ok->setDisabled(false);
}

}  // namespace

AppWiring::AppWiring(shell::AppState& state, signin::SigninHooks base_hooks,
                     signin::ProviderConfig provider)
    : state_(state), base_hooks_(std::move(base_hooks)), provider_(std::move(provider)) {}

// The refusal handler captures this object, so it is taken off the token manager before the
// sign-in it would call is destroyed. A sign-out already posted to the GUI thread then finds
// `alive_` expired and does nothing.
AppWiring::~AppWiring() {
  if (state_.token_manager != nullptr) state_.token_manager->set_on_refused({});
  signin_.reset();
}

// Either a table id or a channel is enough to leave; with neither, the user sits at no table and
// no leave is sent.
void AppWiring::leave_online_table() {
  if (app_ == nullptr || app_->online() == nullptr) return;
  online::OnlineTable& table = app_->online()->table();
  if (table.state().table_id || table.channel() != nullptr) table.leave();
}

void AppWiring::set_account_controls(const signin::AccountControls& controls) {
  // The account buttons are the single-player table's; none before it is built.
  screens::SinglePlayerScreen* screen =
      app_ != nullptr ? app_->single_player_screen.data() : nullptr;
  if (screen != nullptr && screen->root != nullptr) screen->root->set_account_controls(controls);
}

void AppWiring::refresh_own_seat() {
  if (app_ != nullptr) refresh_own_seat_on(app_->shown_table().root(), state_);
}

// The kick handler captures this object, so the wiring has to outlive the presence manager made
// from these hooks.
shell::LoadHooks AppWiring::load_hooks() {
  shell::LoadHooks hooks;
  // The presence events go to the online table, which takes them once it is made; the channel's
  // statuses to the log only.
  shell::PresenceHandlers handlers;
  handlers.on_ws_status = [](const std::string& status) {
    online::log_channel_status("presence", status);
  };
  handlers.on_ws_kicked = [this](const std::string& reason, int code) {
    on_ws_kicked(reason, code);
  };
  hooks.create_presence_manager = presence_manager_hook(std::move(handlers));
  return hooks;
}

// Starts from a copy of the caller's hooks and then sets the presence and table hooks, so any the
// caller gave for those are replaced while the rest pass through.
signin::SigninHooks AppWiring::signin_hooks() {
  signin::SigninHooks hooks = base_hooks_;
  // The presence hooks capture only the state, not the wiring, because workers call them.
  shell::AppState& state = state_;
  // From workers: the manager's controls are thread-safe, and it lives until the services stop,
  // after every worker has ended.
  hooks.presence.set_session_id = [&state](const std::optional<std::string>& id) {
    if (state.ws_mgr) state.ws_mgr->set_session_id(id);
  };
  hooks.presence.start = [&state] {
    if (state.ws_mgr) state.ws_mgr->start();
  };
  hooks.presence.stop = [&state] {
    if (state.ws_mgr) state.ws_mgr->stop();
  };
  hooks.show_message = [this](const std::string& text) {
    if (app_ != nullptr) app_->show_table_message(text);
  };
  hooks.set_account_controls = [this](const signin::AccountControls& controls) {
    set_account_controls(controls);
  };
  hooks.refresh_own_seat = [this] { refresh_own_seat(); };
  hooks.leave_table = [this] { leave_online_table(); };
  hooks.enable_warning_ok = enable_warning_ok;
  hooks.font_size = [] { return table::table_sizes().font_size; };
  hooks.scale = [] { return table::table_sizes().scale; };
  return hooks;
}

// Built afresh for each table's commands. The sign-in is looked up when a hook runs, so these
// hooks may be made before after_load.
dashboard::DashboardHooks AppWiring::dashboard_hooks() {
  dashboard::DashboardHooks hooks;
  hooks.sign_out = [this](bool account_deleted, const std::string& closing_text) {
    if (signin_) signin_->on_logout_success(account_deleted, closing_text);
  };
  hooks.open_login_popup = [this] {
    if (signin_) signin::open_login_popup(*signin_);
  };
  hooks.make_friends_panel = make_friends_panel;
  return hooks;
}

void AppWiring::after_load() {
  // A second call keeps the existing sign-in and its session instead of replacing them.
  if (signin_) return;
  signin_ = std::make_unique<signin::Signin>(state_, signin_hooks(), provider_);
  signin_->wire_platform();
  // A refresh the server refuses, on whichever thread asked for it, signs the user out on the
  // GUI thread as the log-out button does.
  if (state_.token_manager != nullptr)
    state_.token_manager->set_on_refused([this, alive = std::weak_ptr<bool>(alive_)] {
      // The test belongs inside the posted call, because the wiring can be destroyed between the
      // refusal and the GUI thread's turn. `alive` is checked first: reading `signin_` goes
      // through `this`, which is valid only while `alive_` exists.
      uiclock::schedule_once([this, alive] {
        if (!alive.expired() && signin_) signin_->on_session_refused();
      });
    });
}

AppHooks AppWiring::app_hooks() {
  AppHooks hooks;
  // Starts nothing unless after_load has already made the sign-in.
  hooks.session_start = [this](shell::AppState&) {
    if (signin_) signin_->start_session_at_launch();
  };
  hooks.on_pause = [this] { shell::on_app_pause(state_); };
  hooks.on_resume = [this] { shell::on_app_resume(state_); };
  // The other hooks reach the tables through this pointer, so until it is set they skip their
  // table work.
  hooks.attach = [this](DunmereApp* app) { app_ = app; };
  hooks.open_login_popup = [this] {
    if (signin_) signin::open_login_popup(*signin_);
  };
  hooks.add_account_commands = [this](screens::TableHandlers& h, const table::ShownTable& shown) {
    h.open_login_popup = [this](QObject*) {
      if (signin_) signin::open_login_popup(*signin_);
    };
    dashboard::DashboardHooks dashboard = dashboard_hooks();
    // Only the address is passed on, so the shown table must outlive the commands that use it.
    dashboard.shown_table = &shown;
    dashboard::add_dashboard_commands(h, state_, dashboard);
  };
  hooks.create_tour_overlay = tour::create_tour_overlay;
  hooks.start_single_player_tour = tour::start_tour_on;
  // Each request checks its own target, so a stop before the sign-in or the online table was made
  // passes over what is missing.
  hooks.stop_requests = {
      [this] {
        if (state_.ws_mgr) state_.ws_mgr->stop();
      },
      [this] {
        if (app_ != nullptr && app_->online() != nullptr) app_->online()->table().stop_channel();
      },
      [this] {
        if (signin_) signin_->end_desktop_attempt();
      },
  };
  return hooks;
}

// The reason and the code are not used: every kick shows the same text.
void AppWiring::on_ws_kicked(const std::string&, int) {
  // Any language other than "CHN" gets the English text.
  const bool chinese = state_.settings.get().language == "CHN";
  const QString title = chinese ? QStringLiteral("多次登录") : QStringLiteral("Multiple Login");
  const QString message = chinese
                              ? QStringLiteral("你已被登出,因为你 \n已在其他设备或浏览器上登录。")
                              : QStringLiteral(
                                    "You have been logged out due to \nlatest login from another "
                                    "device or browser.");
  // As the leave button does.
  if (app_ != nullptr && app_->online() != nullptr) app_->online()->table().leave();
  // The table is left before the sign-out, while the user's session is still in place, and the
  // warning opens last, once both are done.
  if (signin_) signin_->on_logout_success();
  settings::open_warning_popup(state_, app_ != nullptr ? &app_->shown_table() : nullptr, title,
                               message);
}

}  // namespace tarnwick::app
