// The friends panel's wiring into the application: the dashboard's factory of friends panels
// (each with its own friends service over the API client, laid over the table that then holds
// it) and the panels open now. GUI thread.
#pragma once

#include <buddyboard/friends_panel.h>
#include <tarnwick/dashboard/dashboard_hooks.h>

#include <vector>

namespace tarnwick::app {

// The dashboard's factory (DashboardHooks::make_friends_panel): a new panel whose table actions
// reach `table`; null without the API client.
QWidget* make_friends_panel(const dashboard::FriendsPanelRequest& request,
                            table::GameScreen& table);

// The panels made by the factory and not closed yet, oldest first.
std::vector<buddyboard::FriendsPanel*> open_friends_panels();

}  // namespace tarnwick::app
