// An online table mid-trick for the program's screenshot mode: the table's events as the server
// would send them (the seats, the called and revealed trump, three plays of a trick, the seats'
// points, then the user's turn), handed to the online table like the channels' events.
#pragma once

#include <tarnwick/online/online_table.h>

#include <services/livewire/channel_event.h>

#include <vector>

namespace tarnwick::app {

struct ScriptedEvent {
  bool presence = false;
  livewire::Json frame;
};

// The events of the staged trick, for a user in seat 0 who hosts the table.
std::vector<ScriptedEvent> online_trick_events();

// Seats the user at a staged table of its own, one with no channel, and hands it the events.
void stage_online_trick(online::OnlineTable& table);

}  // namespace tarnwick::app
