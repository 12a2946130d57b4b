// Storing the settings record, and the table screens the settings re-text and repaint.
#pragma once

#include <tarnwick/settings/settings_hooks.h>

#include <tarnwick/shell/settings.h>
#include <tarnwick/table/game_screen.h>

#include <vector>

namespace tarnwick::settings {

// Stores the whole record; a failure is logged and the settings stay as they are in memory.
// False when it could not be stored.
bool store_params(shell::AppState& state, const shell::SettingsRecord& params);

// The table roots of the table screens that exist, the current one first (as `hooks` show it);
// empty before the first table screen.
std::vector<table::GameScreen*> table_roots(const SettingsHooks& hooks);

}  // namespace tarnwick::settings
