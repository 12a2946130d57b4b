// The two channels' statuses go to the log only, one line each: the user is not shown them (the
// channels reconnect by themselves, and a failed table channel still leaves the leave button).
#pragma once

#include <string>

namespace tarnwick::online {

// `channel` names the channel in the line ("presence", "table"). A connection made is an info
// line, an attempt a debug line, every other status a warning.
void log_channel_status(const char* channel, const std::string& status);

}  // namespace tarnwick::online
