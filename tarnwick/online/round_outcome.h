// The user's result of a round as the records take it: the user count within a table of four,
// the score within what the records hold.
#pragma once

#include <tarnwick/online/event_records.h>
#include <tarnwick/online/online_table_sink.h>

namespace tarnwick::online {

RoundOutcome round_outcome(const RoundResult& result);

}  // namespace tarnwick::online
