// The one place where the server's seat numbers meet the table's local player numbers: 0 is the
// user, and 1, 2, 3 follow the server's seats after the user's own, wrapping from 3 to 0. Every
// seat in a payload is turned into a local number on reading, and back on the way out.
#pragma once

#include <optional>

namespace tarnwick::online {

inline constexpr int SEAT_COUNT = 4;

// The local player number of a server seat, or none when either number is no seat (0 to 3).
std::optional<int> seat_no_to_player_no(int seat_no, std::optional<int> my_seat_no);
// The server seat of a local player number, or none when either number is out of range.
std::optional<int> player_no_to_seat_no(int player_no, std::optional<int> my_seat_no);

}  // namespace tarnwick::online
