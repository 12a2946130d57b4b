// The four empty seats of an online table, as a table starts.
#pragma once

#include <tarnjson/json_box.h>

#include <nlohmann/json_fwd.hpp>

namespace tarnwick::shell {

// Held in a box so that the state's header stays free of the JSON library.
using SeatTable = tarnjson::OrderedJsonBox;

// Seats "0" to "3", each {"user_id": null, "nickname": "Player_<n>", "avatar": default n,
// "title_level": null}; a new record each call.
SeatTable table_seats_default();

}  // namespace tarnwick::shell
