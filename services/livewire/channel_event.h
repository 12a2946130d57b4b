// The records a channel hands to the GUI thread: one per incoming frame, a type text and the
// frame's content. What the types mean is the online table's business.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace livewire {

using Json = nlohmann::ordered_json;

// An event of the presence channel.
struct PresenceEvent {
  std::string type;
  Json data;
};

// An event of a table channel.
struct GameTableEvent {
  std::string type;
  Json data;
};

}  // namespace livewire
