// How much of each kind of value a payload may hold. Each is far beyond what a real round sends
// and small enough that a hostile payload cannot make the table hold or draw much.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace tarnwick::online {

// A hand with the bottom in it: 25 dealt cards and the 8 of the bottom.
inline constexpr std::size_t MAX_HAND_CARDS = 33;
inline constexpr std::size_t MAX_BOTTOM_CARDS = 8;
// The plays of one trick.
inline constexpr std::size_t MAX_TRICK_PLAYS = 4;
// Names, nicknames and ids.
inline constexpr std::size_t MAX_NAME_BYTES = 256;
inline constexpr std::size_t MAX_ID_BYTES = 64;
inline constexpr std::size_t MAX_CHAT_BYTES = 2000;
inline constexpr std::size_t MAX_AVATAR_BYTES = 2048;
inline constexpr int MAX_TITLE_LEVEL = 100;
// Points: never negative, and within what the records hold.
inline constexpr std::int64_t MAX_SCORE = std::numeric_limits<std::int32_t>::max();
// The users at a table of four seats.
inline constexpr int MAX_USERS = 4;
// A numeric id that every JSON reader reads exactly.
inline constexpr std::int64_t MAX_NUMERIC_ID = (std::int64_t{1} << 53) - 1;

}  // namespace tarnwick::online
