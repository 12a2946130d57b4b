// The records a channel hands to the GUI thread: one per incoming frame, a type text and the
// frame's content. What the types mean is the online table's business.
#pragma once

#include <tarnjson/json_box.h>

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace livewire {

using Json = nlohmann::ordered_json;
// The frame's content, read with * and -> where nlohmann/json.hpp is included.
using EventData = tarnjson::OrderedJsonBox;

// An event of the presence channel.
struct PresenceEvent {
  std::string type;
  EventData data;
};

// An event of a table channel.
struct GameTableEvent {
  std::string type;
  EventData data;
};

}  // namespace livewire
