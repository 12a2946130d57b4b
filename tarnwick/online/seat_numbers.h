// The one place where the server's seat numbers meet the table's local player numbers: 0 is the
// user, and 1, 2, 3 follow the server's seats after the user's own, wrapping from 3 to 0. Every
// seat in a payload is turned into a local number on reading, and back on the way out. The two
// numberings are two types, built from a number only by name, so one never passes for the other.
#pragma once

#include <tarnwick/game/player_no.h>

#include <array>
#include <cstddef>
#include <optional>

namespace tarnwick::online {

inline constexpr int SEAT_COUNT = 4;

using game::SeatNumber;

// A seat as the server numbers the table's seats.
using ServerSeat = SeatNumber<struct ServerSeatKind>;
// A player as the table numbers them: 0 the user, 1 right, 2 top, 3 left.
using game::PlayerNo;
using game::THE_USER;

inline constexpr std::array<PlayerNo, SEAT_COUNT> EVERY_PLAYER = {PlayerNo{0}, PlayerNo{1},
                                                                  PlayerNo{2}, PlayerNo{3}};

// The local player number of a server seat, or none when either seat is out of range (0 to 3).
std::optional<PlayerNo> seat_no_to_player_no(ServerSeat seat_no,
                                             std::optional<ServerSeat> my_seat_no);
// The server seat of a local player number, or none when either number is out of range.
std::optional<ServerSeat> player_no_to_seat_no(PlayerNo player_no,
                                               std::optional<ServerSeat> my_seat_no);

}  // namespace tarnwick::online
