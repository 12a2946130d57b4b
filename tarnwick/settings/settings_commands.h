// The table's help, language and settings buttons: their popups and the language switch.
#pragma once

#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/settings/settings_hooks.h>

namespace tarnwick::settings {

// Sets the three buttons' handlers in a screen's handlers; they reach the application through
// `hooks`.
void add_settings_commands(screens::TableHandlers& handlers, shell::AppState& state,
                           const SettingsHooks& hooks);

}  // namespace tarnwick::settings
