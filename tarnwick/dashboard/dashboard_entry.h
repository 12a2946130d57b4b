// The dashboard button's entry: the loading text, then a tenth of a second later the checks
// (network, sign-in, access token, profile) on a worker, then the dashboard, or the check's
// outcome in place of the loading text. GUI thread.
#pragma once

#include <tarnwick/dashboard/dashboard.h>
#include <tarnwick/screens/table_handlers.h>

#include <QObject>

#include <functional>
#include <memory>
#include <string>

namespace tarnwick::dashboard {

inline constexpr double OPEN_DELAY = 0.1;

// What the checks found.
enum class EntryCheck { opened, offline, signed_out, no_token, no_profile };

// `instance` is the pressed button (not used).
void initialize_dashboard(QObject* instance);

// The table's dashboard and friends buttons set into a screen's handlers.
void add_dashboard_commands(screens::TableHandlers& handlers);

// The checks and, when they pass, the dashboard in `language`. `on_done` (tests) hears the
// outcome and the dashboard it opened.
void open_dashboard_popup(const std::string& language = "ENG",
                          std::function<void(EntryCheck, std::shared_ptr<Dashboard>)> on_done = {});

}  // namespace tarnwick::dashboard
