// The dashboard button's entry: the loading text, then a tenth of a second later the checks
// (network, sign-in, access token, profile) on a worker, then the dashboard, or the check's
// outcome in place of the loading text. GUI thread.
#pragma once

#include <tarnwick/dashboard/dashboard.h>
#include <tarnwick/dashboard/dashboard_hooks.h>
#include <tarnwick/screens/table_handlers.h>

#include <tarnwick/shell/app_state.h>

#include <functional>
#include <memory>
#include <string>

namespace tarnwick::dashboard {

inline constexpr double OPEN_DELAY = 0.1;

// What the checks found.
enum class EntryCheck { opened, offline, signed_out, no_token, no_profile };

// The dashboard button's command: the checks against `state`, then the dashboard with `hooks`.
void initialize_dashboard(shell::AppState& state, const DashboardHooks& hooks);

// The table's dashboard and friends buttons set into a screen's handlers; `state` outlives them.
void add_dashboard_commands(screens::TableHandlers& handlers, shell::AppState& state,
                            const DashboardHooks& hooks);

// The checks and, when they pass, the dashboard in `language`. `on_done` (tests) hears the
// outcome and the dashboard it opened.
void open_dashboard_popup(shell::AppState& state, const DashboardHooks& hooks,
                          const std::string& language = "ENG",
                          std::function<void(EntryCheck, std::shared_ptr<Dashboard>)> on_done = {});

}  // namespace tarnwick::dashboard
