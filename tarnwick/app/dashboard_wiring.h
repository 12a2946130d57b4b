// The dashboard's wiring into the application: the table's dashboard and friends buttons, and
// the sign-in the dashboard signs out through and opens. The friends panel's factory is the
// friends panel's own wiring (dashboard::dashboard_hooks().make_friends_panel).
#pragma once

#include <tarnwick/signin/signin.h>

namespace tarnwick::shell {

// GUI thread, once the sign-in exists; `signin` outlives the wiring (unwire_dashboard first).
void wire_dashboard(signin::Signin& signin);
void unwire_dashboard();

}  // namespace tarnwick::shell
