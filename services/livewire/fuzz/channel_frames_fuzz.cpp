// Incoming frames of both channels, as the channel threads read them: any bytes as a binary frame,
// and their UTF-8 text as a text frame. Nothing may crash, every event must carry a record, and a
// frame the channels refuse (no JSON object with a text "type") must neither pass for a typed
// event nor move the table channel's heartbeat answer.
#include <services/livewire/frame_reading.h>
#include <services/livewire/frame_text.h>
#include <services/livewire/text_trim.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using livewire::ChannelKind;
using livewire::FrameReading;
using livewire::Json;

void require(bool holds) {
  if (!holds) std::abort();
}

// The table channel's receive state: what a frame may change there.
struct TableState {
  int pongs = 0;
  int events = 0;
};

// What the frame is, read without the channels' rules: an object with a non-empty text "type".
struct Accepted {
  bool typed_object = false;
  std::string type;
};

Accepted accepted(const std::string& text) {
  const std::string_view trimmed = livewire::trim_white_space(text);
  const Json v = Json::parse(trimmed.begin(), trimmed.end(), nullptr, false);
  Accepted a;
  if (!v.is_object()) return a;
  const auto it = v.find("type");
  if (it == v.end() || !it->is_string() || it->get<std::string>().empty()) return a;
  a.typed_object = true;
  a.type = it->get<std::string>();
  return a;
}

void check(const FrameReading& r, ChannelKind channel, const Accepted& frame, TableState& table) {
  switch (r.kind) {
    case FrameReading::Kind::nothing:
      return;
    case FrameReading::Kind::pong:
      require(channel == ChannelKind::table && frame.typed_object && frame.type == "pong");
      ++table.pongs;
      return;
    case FrameReading::Kind::event:
      break;
  }
  require(r.data.is_object() && !r.type.empty());
  if (channel == ChannelKind::table) ++table.events;
  if (r.type == "message") return;
  // A typed event is the frame's own object, and it goes out again as the same event.
  require(frame.typed_object && frame.type == r.type && r.data.value("type", "") == r.type);
  const FrameReading again = livewire::read_text_frame(livewire::encode_frame(r.data), channel);
  require(again.kind == FrameReading::Kind::event && again.type == r.type && again.data == r.data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = livewire::decode_utf8_lossy(bytes);
  const Accepted frame = accepted(text);
  for (const ChannelKind channel : {ChannelKind::presence, ChannelKind::table}) {
    TableState table;
    check(livewire::read_binary_frame(bytes, channel), channel, frame, table);
    check(livewire::read_text_frame(text, channel), channel, frame, table);
    if (!frame.typed_object || frame.type != "pong") require(table.pongs == 0);
  }
  return 0;
}
