// The table's help, language and settings buttons: their popups and the language switch.
#pragma once

#include <tarnwick/screens/table_handlers.h>

namespace tarnwick::settings {

// Sets the three buttons' handlers in a screen's handlers.
void add_settings_commands(screens::TableHandlers& handlers);

}  // namespace tarnwick::settings
