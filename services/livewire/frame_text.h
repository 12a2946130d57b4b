// The text of an outgoing frame: one JSON object, compact (no white space; "," and ":" as
// separators), its members in the record's order, every character outside ASCII written as a
// \u escape (beyond the basic plane as a surrogate pair), so the frame is pure ASCII.
#pragma once

#include <services/livewire/channel_event.h>

#include <string>

namespace livewire {

// Throws std::invalid_argument when `record` is not a JSON object, and nlohmann's type_error when
// a text in it is not valid UTF-8.
std::string encode_frame(const Json& record);

// The heartbeat frame.
inline constexpr const char* PING_FRAME = R"({"type":"ping"})";

}  // namespace livewire
