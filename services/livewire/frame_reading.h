// What one incoming frame becomes: nothing (only white space), the answer to the table channel's
// heartbeat, or an event of a type and a data record. Pure, so the channel threads, the tests and
// the fuzz target all read frames the same way.
#pragma once

#include <services/livewire/channel_event.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace livewire {

// The table channel consumes "pong" frames itself; the presence channel delivers them.
enum class ChannelKind { presence, table };

struct FrameReading {
  enum class Kind { nothing, pong, event };
  Kind kind = Kind::nothing;
  std::string type;  // an event's type
  Json data;         // an event's data: always a JSON object
};

// Deeper JSON than this is read as plain text (as a frame that is no JSON).
inline constexpr std::size_t MAX_FRAME_DEPTH = 512;

// A text frame (valid UTF-8, as the websocket client hands it over). An object gives an event of
// its "type" (a non-empty text; "message" when the member is absent, null, false, 0, or empty) with
// the whole object as data; any other JSON value gives "message" with {"raw": value}; text that is
// no JSON, or an object whose "type" is set but is no text, gives "message" with
// {"raw": the trimmed text}.
FrameReading read_text_frame(std::string_view text, ChannelKind channel);
// A binary frame: decoded as UTF-8 with replacement characters, then read as text.
FrameReading read_binary_frame(std::string_view bytes, ChannelKind channel);

}  // namespace livewire
