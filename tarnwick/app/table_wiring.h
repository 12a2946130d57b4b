// The table's place in the application: its buttons' handlers and the hooks through which the
// table reaches the screens, the sounds and the notice popup. The application object fills
// them when it is made and empties them when it goes.
#pragma once

namespace tarnwick::shell {

class DunmereApp;

void wire_table(DunmereApp& app);
void unwire_table();

}  // namespace tarnwick::shell
