// The table's place in the application: the commands every table screen's buttons share, and
// the hooks through which a table reaches the screens, the sounds, the save and the notice popup.
#pragma once

#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/table/table_hooks.h>

namespace tarnwick::app {

class DunmereApp;

// The calling, reselect, assign and play buttons, the save, the trick history and auto play.
void add_table_commands(screens::TableHandlers& handlers);
// The screen switch, the sounds, the notice popup and the save of `app`.
table::TableHooks app_table_hooks(DunmereApp& app);

}  // namespace tarnwick::app
