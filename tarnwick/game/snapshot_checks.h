// The checks a saved round must pass beyond its fields' types: that it is a state a round of this
// game can really reach. Four hands of one size, finished tricks of one play per seat, every play
// as large as the lead, the seats' points those of the finished tricks, no seat its own partner,
// the one trump rank of every round, and a trump suit the calls of the round could have made.
#pragma once

#include <tarnwick/game/game_snapshot.h>

#include <optional>
#include <string>

namespace tarnwick::game {

// No value when `saved` could be the head of a trick of a real round; otherwise the reason.
std::optional<std::string> round_shape_problem(const SavedGame& saved);

}  // namespace tarnwick::game
