// The friends panel's wiring into the application: the dashboard's factory of friends panels
// (each with its own friends service over the API client, laid over the table that then holds
// it) and the forward of a friend's presence to the panels open now. GUI thread.
#pragma once

#include <buddyboard/friends_panel.h>

#include <vector>

namespace tarnwick::shell {

// Sets dashboard_hooks().make_friends_panel; unwire_friends_panel empties it again.
void wire_friends_panel();
void unwire_friends_panel();

// A friend's presence as the presence channel reports it: each open panel that lists the friend
// updates the row. Nothing happens while no panel is open.
void forward_friend_presence(const buddyboard::Json& user_id, buddyboard::Presence presence);

// The panels made by the factory and not closed yet, oldest first.
std::vector<buddyboard::FriendsPanel*> open_friends_panels();

}  // namespace tarnwick::shell
