// The friends panel's wiring into the application: the dashboard's factory of friends panels
// (each with its own friends service over the API client, laid over the table that then holds
// it) and the panels open now. GUI thread.
#pragma once

#include <buddyboard/friends_panel.h>

#include <vector>

namespace tarnwick::shell {

// Sets dashboard_hooks().make_friends_panel; unwire_friends_panel empties it again.
void wire_friends_panel();
void unwire_friends_panel();

// The panels made by the factory and not closed yet, oldest first.
std::vector<buddyboard::FriendsPanel*> open_friends_panels();

}  // namespace tarnwick::shell
