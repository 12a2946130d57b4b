/*
 * Converts between the server's seats and places counted from the user, who is place 0. Both
 * directions give nothing if the user's seat is unknown or a number is out of range.
 */
#include <tarnwick/online/seat_numbers.h>

namespace tarnwick::online {

namespace {

template <class Kind>
bool is_seat(SeatNumber<Kind> n) {
  return n.number() >= 0 && n.number() < SEAT_COUNT;
}

}  // namespace

std::optional<PlayerNo> seat_no_to_player_no(ServerSeat seat_no,
                                             std::optional<ServerSeat> my_seat_no) {
  if (!my_seat_no || !is_seat(*my_seat_no) || !is_seat(seat_no)) return std::nullopt;
  // Adding SEAT_COUNT keeps the remainder from going negative: with four seats, seat 0 seen from
  // seat 3 is (0 - 3 + 4) % 4 = 1.
  return PlayerNo((seat_no.number() - my_seat_no->number() + SEAT_COUNT) % SEAT_COUNT);
}

std::optional<ServerSeat> player_no_to_seat_no(PlayerNo player_no,
                                               std::optional<ServerSeat> my_seat_no) {
  if (!my_seat_no || !is_seat(*my_seat_no) || !is_seat(player_no)) return std::nullopt;
  return ServerSeat((player_no.number() + my_seat_no->number()) % SEAT_COUNT);
}

}  // namespace tarnwick::online
