// A seat's number as one numbering counts the table's four seats, and the table's own numbering:
// the local player number, 0 the user, 1 right, 2 top, 3 left. A seat number is built from an int
// only by name, so a number of one numbering never passes for another's.
#pragma once

#include <cstddef>
#include <optional>

namespace tarnwick::game {

// A number of one of the table's four seats in the numbering `Kind`; any int is held, and whoever
// draws or maps the seat checks the range.
template <class Kind>
class SeatNumber {
 public:
  constexpr explicit SeatNumber(int number) : number_(number) {}
  constexpr int number() const { return number_; }
  // The position in a table of the four seats; for a number known to be 0 to 3.
  constexpr std::size_t index() const { return static_cast<std::size_t>(number_); }
  friend constexpr bool operator==(SeatNumber, SeatNumber) = default;

 private:
  int number_;
};

// A player as the table numbers them: the rules' player index offline, the user's seat first
// online.
using PlayerNo = SeatNumber<struct PlayerNoKind>;

inline constexpr PlayerNo THE_USER{0};

// A player of the rules (the round state's host or partner, none when unknown) as the table's
// number: offline the two numberings are the same.
constexpr std::optional<PlayerNo> player_no_of(std::optional<int> player) {
  return player ? std::optional(PlayerNo(*player)) : std::nullopt;
}
constexpr std::optional<int> number_of(std::optional<PlayerNo> player) {
  return player ? std::optional(player->number()) : std::nullopt;
}

}  // namespace tarnwick::game
