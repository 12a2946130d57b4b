// The websocket frames a fuzzed server sends a channel, as the input describes them, their bytes on
// the wire, and what the channel must make of them: the messages it reads, the pings it must
// answer and how the connection ends. The model follows the websocket protocol as the channel's
// client reads it (a masked server frame is unmasked and read, as that client does).
#pragma once

#include <services/livewire/channel_ending.h>
#include <services/livewire/frame_reading.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fuzz {
class Input;
}

namespace livewire::fuzzing {

// How a frame's payload length is written: the shortest form, or a longer one the protocol
// forbids for that length, or the 64-bit form with its highest bit set.
enum class LengthForm : std::uint8_t { shortest, wide16, wide64, high_bit };

struct WireFrame {
  std::uint8_t first = 0x81;  // FIN, the three reserved bits and the opcode, as sent
  bool masked = false;
  LengthForm form = LengthForm::shortest;
  std::string payload;     // before masking
  std::size_t length = 0;  // as declared; more than the payload when the input ran out

  bool fin() const { return (first & 0x80) != 0; }
  std::uint8_t opcode() const { return first & 0x0f; }
};

// Each frame from three bytes (the first header byte, one for the mask and the length form, the
// payload length) and the payload after them.
std::vector<WireFrame> read_wire_frames(fuzz::Input& input);

// The bytes of the frames, in order.
std::string wire_bytes(const std::vector<WireFrame>& frames);

struct WireExpectation {
  std::vector<FrameReading> readings;  // one per whole message before the end
  std::vector<std::string> pings;      // payloads of the pings before the end
  ConnectionEnd end;                   // what the channel's policy is told
  bool reason_known = true;            // false: the client words the reason itself
  // The server stopped without a close frame: the client may end the connection before it
  // answers the last pings.
  bool dropped = false;
};

WireExpectation expect_wire(const std::vector<WireFrame>& frames, ChannelKind kind);

// A frame the client sent: its opcode and unmasked payload.
struct ClientFrame {
  std::uint8_t opcode = 0;
  std::string payload;
};

// The whole frames at the front of `bytes`, which it consumes; a client frame that is not masked
// or not whole ends the reading.
std::vector<ClientFrame> read_client_frames(std::string& bytes);

}  // namespace livewire::fuzzing
