// The checks of a whole round that the table tests share: the order and the keys of the table
// channel's events, and what the played cards, the bottom and the scores add up to.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testsupport {

// The notify frames of one round on the table channel, from "table.started" on. Empty when
// they come in the order of a round and each has exactly its keys; else what is wrong.
std::string check_round_order(const std::vector<nlohmann::ordered_json>& table_frames);

struct RoundFigures {
  std::size_t cards = 0;    // played, and the bottom
  bool two_packs = false;   // each of the 54 cards exactly twice
  int points = 0;           // of every trick, and the bottom
  int attack_total = 0;     // replayed from the plays with the given defending side
  int reported_total = -1;  // the last "score.total"
};

// Replays the round's "card.played" frames; `defense` are the defending seats.
RoundFigures round_figures(const std::vector<nlohmann::ordered_json>& table_frames,
                           const std::vector<int>& defense);

}  // namespace testsupport
