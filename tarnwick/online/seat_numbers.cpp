#include <tarnwick/online/seat_numbers.h>

namespace tarnwick::online {

namespace {

bool is_seat(int n) { return n >= 0 && n < SEAT_COUNT; }

}  // namespace

std::optional<int> seat_no_to_player_no(int seat_no, std::optional<int> my_seat_no) {
  if (!my_seat_no || !is_seat(*my_seat_no) || !is_seat(seat_no)) return std::nullopt;
  return (seat_no - *my_seat_no + SEAT_COUNT) % SEAT_COUNT;
}

std::optional<int> player_no_to_seat_no(int player_no, std::optional<int> my_seat_no) {
  if (!my_seat_no || !is_seat(*my_seat_no) || !is_seat(player_no)) return std::nullopt;
  return (player_no + *my_seat_no) % SEAT_COUNT;
}

}  // namespace tarnwick::online
