// Switching the colour theme of the running application: the shell's four current colours, the
// window's background, every themed widget from the table root on (the table, and what follows
// it in the window, such as the tour overlay) and the table's plain status and seat labels.
// Open popups keep their colours; popups built later take the new ones. Nothing is stored.
#pragma once

#include <tarnwick/settings/settings_hooks.h>

#include <QObject>
#include <QString>

#include <string>
#include <string_view>

namespace tarnwick::settings {

// The theme chooser's handler. GUI thread.
void on_theme_selected(shell::AppState& state, const SettingsHooks& hooks,
                       const QString& theme_name);

// Makes the named theme current and paints it; false, changing nothing, for a name that is not
// a theme. Logs the choice.
bool apply_theme(shell::AppState& state, const SettingsHooks& hooks, const std::string& theme_name);

// "{'window_bg': [0.4, 0.4, 0.4, 1], ...}" for a theme, "None" for a name that is none.
std::string theme_text(std::string_view theme_name);

}  // namespace tarnwick::settings
