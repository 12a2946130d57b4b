/*
 * Takes a press of the dashboard button through a short delay, a set of checks on a worker and
 * back to one closing step that either opens the dashboard or says why not. Control passes from
 * initialize_dashboard to open_dashboard_popup, whose worker job returns a CheckResult to the
 * finish lambda. The worker touches no widget: messages, popups and the dashboard itself are left
 * to finish. The application state is captured by reference throughout, so it has to outlive the
 * timer and the worker call.
 */
#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>
#include <tarnwick/dashboard/dashboard_entry.h>
#include <tarnwick/dashboard/dashboard_hooks.h>
#include <tarnwick/dashboard/friends_entry.h>
#include <tarnwick/settings/warning_popup.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/health_probe.h>
#include <tarnwick/shell/service_calls.h>
#include <uiclock/schedule_once.h>

#include <nlohmann/json.hpp>

#include <optional>

namespace tarnwick::dashboard {

namespace {

// Starts as no_profile, so a result nobody filled in reads as a failure. The profile is set
// whenever check is opened, and finish relies on that pairing.
struct CheckResult {
  EntryCheck check = EntryCheck::no_profile;
  std::optional<nlohmann::json> profile;
};

// On a worker: the checks in their order; the profile also goes into the settings.
CheckResult run_checks(shell::AppState& app) {
  CheckResult r;
  // Each check returns at the first failure, so an offline, signed-in user hears about the network
  // and not about the token.
  if (!shell::is_connected(app.send, app.facts.endpoints.SITE_BASE_URL)) {
    r.check = EntryCheck::offline;
    return r;
  }
  if (!app.session.get().IS_LOGGED_IN) {
    r.check = EntryCheck::signed_out;
    return r;
  }
  // A missing manager, a missing token and an empty token all count as no_token.
  if (app.token_manager == nullptr || app.token_manager->access_token().value_or("").empty()) {
    r.check = EntryCheck::no_token;
    return r;
  }
  r.profile = app.api_client != nullptr ? app.api_client->get_data_profile() : std::nullopt;
  // The check still holds its default no_profile here, so a failed load needs no assignment.
  if (!r.profile) return r;
  // Comes before the result is returned, so the settings are already updated when Dashboard::open
  // reads its avatar entry from them.
  shell::update_local_params(app, *r.profile);
  r.check = EntryCheck::opened;
  return r;
}

}  // namespace

void initialize_dashboard(shell::AppState& state, const DashboardHooks& hooks) {
  // Read for the loading text only. The timer reads the language again, so a change during the
  // delay still reaches the dashboard.
  const std::string language = state.settings.get().language;
  show_message(hooks, texts::LOADING.in(language == "CHN"));
  uiclock::schedule_once(
      [&state, hooks] { open_dashboard_popup(state, hooks, state.settings.get().language); },
      OPEN_DELAY);
}

void open_dashboard_popup(shell::AppState& state, const DashboardHooks& hooks,
                          const std::string& language,
                          std::function<void(EntryCheck, std::shared_ptr<Dashboard>)> on_done) {
  const bool chinese = language == "CHN";
  // Captures the hooks, the language and on_done by value, because it runs after
  // open_dashboard_popup has returned.
  const auto finish = [&state, hooks, language, chinese, on_done](CheckResult r) {
    std::shared_ptr<Dashboard> opened;
    switch (r.check) {
      case EntryCheck::offline: {
        show_message(hooks, texts::NO_NETWORK.in(chinese));
        const QString title = texts::NO_NETWORK_TITLE.q(chinese);
        const QString message = texts::NO_NETWORK.q(chinese);
        uiclock::schedule_once(
            [&state, shown = hooks.shown_table, title, message] {
              settings::open_warning_popup(state, shown, title, message);
            },
            0.1);
        break;
      }
      case EntryCheck::signed_out:
        show_message(hooks, texts::LOG_IN_FIRST.in(chinese));
        TARN_LOG_WARN("You need to log in first to access the dashboard.");
        if (hooks.open_login_popup) hooks.open_login_popup();
        break;
      case EntryCheck::no_token:
        TARN_LOG_WARN("No access token.");
        show_message(hooks, texts::NO_TOKEN.in(chinese));
        break;
      case EntryCheck::no_profile:
        TARN_LOG_WARN("Failed to load user profile for dashboard.");
        show_message(hooks, texts::NO_PROFILE.in(chinese));
        break;
      case EntryCheck::opened: {
        const DashboardProfile profile = read_profile(*r.profile);
        const std::string method = login_method_for(profile.has_usable_password_flag);
        // Recorded before the dashboard opens, from the same flag, so the session and the
        // dashboard's password button agree on the method.
        state.session.with([&method](shell::SessionState& s) { s.LOGGED_IN_METHOD = method; });
        opened = Dashboard::open(state, profile, language, method, hooks);
        // An empty text clears the loading message, which would otherwise stay on the table.
        show_message(hooks, "");
        break;
      }
    }
    if (on_done) on_done(r.check, opened);
  };
  // When the worker call cannot be started, finish runs at once with a default result, so the user
  // sees the no-profile message and on_done is still called.
  if (!backendlink::run_async([&state] { return run_checks(state); }, finish))
    finish(CheckResult{});
}

void add_dashboard_commands(screens::TableHandlers& handlers, shell::AppState& state,
                            const DashboardHooks& hooks) {
  // The handler ignores its QObject argument and keeps its own copy of the hooks; the state is
  // held by reference.
  handlers.initialize_dashboard = [&state, hooks](QObject*) { initialize_dashboard(state, hooks); };
  handlers.initialize_friend_panel = [&state, hooks](QObject*) {
    initialize_friend_panel(state, hooks);
  };
}

}  // namespace tarnwick::dashboard
