// Binds the table's help, language and settings buttons to their popups and the language switch.
#pragma once

namespace tarnwick::settings {

// Sets the table handlers of the three buttons (GUI thread).
void install_settings_commands();

}  // namespace tarnwick::settings
