// What a client that keeps the rules answers to its private events of a round (its burial and
// its plays), and what it learns from the table's events; shared by the table tests.
#pragma once

#include <testsupport/fakeserver/fake_table.h>

#include <nlohmann/json.hpp>

#include <cstdint>

#include <optional>
#include <string>

namespace testsupport {

struct RoundKnowledge {
  std::optional<std::string> called_suit;
  std::optional<std::string> trump_suit;
  // Reads "card.called", "card.assigned" and "called_card.reveal"; "table.started" forgets.
  void learn(const nlohmann::ordered_json& table_frame);
};

// The command for "card.bottom", "anti_call.called" (a burial of 8 cards) and "card.play" (the
// play the project's computer player would make for the seat); no value for any other event.
std::optional<nlohmann::ordered_json> answer_for(const nlohmann::ordered_json& presence_frame,
                                                 int seat, const RoundKnowledge& knowledge);

// A table with no pauses and short time limits (burial 1 s, anti-call 50 ms, play 2 s).
FakeTableOptions quick_table_options(std::uint64_t seed = 3);

}  // namespace testsupport
