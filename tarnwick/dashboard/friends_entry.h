// The friends-panel entry: from the table's friends button (no popup) or from the dashboard's
// Friends tab (the dashboard is closed first), a tenth of a second later a new friends panel from
// the application's factory is laid over the table shown, centred, 96 % of its width and 90 % of
// its height. GUI thread.
#pragma once

#include <tarnwick/dashboard/dashboard_hooks.h>
#include <tarnwick/shell/app_state.h>

namespace widgetry {
class Popup;
}

namespace tarnwick::dashboard {

inline constexpr double FRIENDS_PANEL_DELAY = 0.1;

// The panel from the factory of `hooks`; `popup`, when given, is closed at once. `state`
// outlives the call.
void initialize_friend_panel(shell::AppState& state, const DashboardHooks& hooks,
                             widgetry::Popup* popup = nullptr);

// Builds the panel through the factory and adds it to the table shown; the request is made from
// the interface language, the settings' nickname and the table's font of this moment.
void on_open_friend_panel(shell::AppState& state, const DashboardHooks& hooks);

}  // namespace tarnwick::dashboard
