// The online table's seats as the server gave them, the user's seat and whether the user hosts
// the table.
#pragma once

#include <tarnjson/json_box.h>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace tarnwick::shell {

// Held in a box so that the state's header stays free of the JSON library.
using SeatTable = tarnjson::OrderedJsonBox;

// Seats "0" to "3", each {"user_id": null, "nickname": "Player_<n>", "avatar": default n,
// "title_level": null}; a new record each call.
SeatTable table_seats_default();

struct TableState {
  SeatTable table_seats = table_seats_default();
  std::optional<int> my_seat_no;
  bool is_table_host = false;
};

}  // namespace tarnwick::shell
