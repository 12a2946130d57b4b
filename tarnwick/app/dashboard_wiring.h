// The dashboard's wiring into the application: the table's dashboard and friends buttons, and
// the sign-in the dashboard signs out through and opens, and the friends panel's factory
// (friends_wiring.h).
#pragma once

#include <tarnwick/signin/signin.h>

namespace tarnwick::shell {

// GUI thread, once the sign-in exists; `signin` outlives the wiring (unwire_dashboard first).
void wire_dashboard(signin::Signin& signin);
void unwire_dashboard();

}  // namespace tarnwick::shell
