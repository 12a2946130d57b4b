/*
 * Each fuzz input becomes a list of WireFrame, which then feeds two functions: wire_bytes writes
 * what the server sends, and expect_wire works out what the channel must make of it. They share no
 * state, so both must take first, form, length and payload in the same sense, or the expectation
 * no longer fits the bytes. In the other direction, read_client_frames takes the client's frames
 * out of a buffer that may grow between calls.
 */
#include <fuzz/fuzz_input.h>
#include <services/livewire/fuzz/wire_frames.h>
#include <tarnlog/plain_text.h>

#include <array>

namespace livewire::fuzzing {

namespace {

constexpr std::uint8_t OP_CONTINUATION = 0x0;
constexpr std::uint8_t OP_TEXT = 0x1;
constexpr std::uint8_t OP_BINARY = 0x2;
constexpr std::uint8_t OP_CLOSE = 0x8;
constexpr std::uint8_t OP_PING = 0x9;
constexpr std::uint8_t OP_PONG = 0xa;

constexpr int CLOSE_NORMAL = 1000;
constexpr int CLOSE_GOING_AWAY = 1001;
constexpr int CLOSE_PROTOCOL_ERROR = 1002;
constexpr int CLOSE_WRONG_DATATYPE = 1007;
constexpr std::size_t MAX_CONTROL_PAYLOAD = 125;
const std::string UTF8_BOM = "\xef\xbb\xbf";

// Derived from the length alone, so the same input gives the same bytes in every run. A length of
// 5 gives 5f 37 c9 01.
std::array<std::uint8_t, 4> mask_key(const WireFrame& f) {
  const auto n = static_cast<std::uint8_t>(f.length);
  return {static_cast<std::uint8_t>(0x5a ^ n), 0x37, static_cast<std::uint8_t>(0xc4 + n), 0x01};
}

bool is_reserved_opcode(std::uint8_t op) { return (op >= 0x3 && op <= 0x7) || op >= 0xb; }

// The close codes a peer may send: the defined ones it may use, and those for applications.
bool is_valid_close_code(int code) {
  if (code >= 3000 && code <= 4999) return true;
  // 1004, 1005 and 1006 are reserved and may not appear in a close frame. 1012 to 2999 fail both
  // ranges.
  return code >= 1000 && code <= 1011 && code != 1004 && code != 1005 && code != 1006;
}

ConnectionEnd closed_by_client(int code) { return ConnectionEnd::closed_with(code, std::string()); }

}  // namespace

std::vector<WireFrame> read_wire_frames(fuzz::Input& input) {
  std::vector<WireFrame> frames;
  while (!input.rest().empty()) {
    WireFrame f;
    f.first = input.byte();
    const std::uint8_t shape = input.byte();
    f.masked = (shape & 0x80) != 0;
    // Bits 5 and 6 choose the form, so a shape of 0x60 gives 3, high_bit. The low five bits have
    // no effect.
    f.form = static_cast<LengthForm>((shape >> 5) & 0x3);
    f.length = input.byte();
    const std::string_view rest = input.rest();
    f.payload = std::string(rest.substr(0, f.length));
    // rest() only looks at the input; these reads move it past the payload to the next frame.
    for (std::size_t i = 0; i < f.payload.size(); ++i) input.byte();
    frames.push_back(std::move(f));
  }
  return frames;
}

std::string wire_bytes(const std::vector<WireFrame>& frames) {
  std::string out;
  for (const WireFrame& f : frames) {
    out += static_cast<char>(f.first);
    const char mask_bit = f.masked ? static_cast<char>(0x80) : 0;
    const std::uint64_t n = f.length;
    // Seven bits hold lengths up to 125, as 126 and 127 announce a wider field. A length of 200 in
    // the shortest form therefore takes the next branch and goes out as 126, 0x00, 0xc8.
    if (f.form == LengthForm::shortest && n < 126) {
      out += static_cast<char>(mask_bit | static_cast<char>(n));
    } else if (f.form == LengthForm::shortest || f.form == LengthForm::wide16) {
      out += static_cast<char>(mask_bit | 126);
      out += static_cast<char>(n >> 8);
      out += static_cast<char>(n & 0xff);
    } else {
      out += static_cast<char>(mask_bit | 127);
      const std::uint64_t written = f.form == LengthForm::high_bit ? n | (1ULL << 63) : n;
      // Most significant byte first, as the protocol orders it.
      for (int shift = 56; shift >= 0; shift -= 8)
        out += static_cast<char>((written >> shift) & 0xff);
    }
    // Masks a copy, so the frame keeps the plain payload that expect_wire compares with.
    std::string payload = f.payload;
    if (f.masked) {
      const auto key = mask_key(f);
      for (const std::uint8_t k : key) out += static_cast<char>(k);
      for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(static_cast<std::uint8_t>(payload[i]) ^ key[i % 4]);
    }
    out += payload;
  }
  return out;
}

// Walks the frames in wire order and returns at the first one that ends the connection; frames
// after it have no effect. If none does, the end stays the drop set here.
WireExpectation expect_wire(const std::vector<WireFrame>& frames, ChannelKind kind) {
  WireExpectation x;
  // A connection the server ends without a close frame is a drop.
  x.end = ConnectionEnd::closed_with(CLOSE_ABNORMAL, std::string());
  x.dropped = true;
  bool in_message = false;
  bool text = false;
  std::string message;
  // Returns a copy of x that keeps the readings and pings gathered before the bad frame, since
  // those were already due.
  const auto fail = [&x](int code) {
    x.end = closed_by_client(code);
    x.dropped = false;
    x.reason_known = false;
    return x;
  };
  for (const WireFrame& f : frames) {
    // The header is judged before the payload, so a forbidden header ends in 1002 even when its
    // payload is cut short; only a frame with a good header counts as a drop.
    const std::uint8_t op = f.opcode();
    // A length in a longer form than it needs, or one past 2^63.
    if (f.form == LengthForm::high_bit || (f.form == LengthForm::wide64 && f.length <= 0xffff) ||
        (f.form == LengthForm::wide16 && f.length < 126)) {
      return fail(CLOSE_PROTOCOL_ERROR);
    }
    if ((f.first & 0x70) != 0 || is_reserved_opcode(op)) return fail(CLOSE_PROTOCOL_ERROR);
    const bool control = op >= 0x8;
    if (control && (f.length > MAX_CONTROL_PAYLOAD || !f.fin())) return fail(CLOSE_PROTOCOL_ERROR);
    // The server stops in the middle of the frame.
    if (f.payload.size() < f.length) return x;
    switch (op) {
      case OP_PING:
        // A control frame may stand between the fragments of a message, so it leaves in_message
        // and message as they are and skips the assembly below.
        x.pings.push_back(f.payload);
        continue;
      case OP_PONG:
        continue;
      case OP_CLOSE: {
        x.dropped = false;
        if (f.payload.empty()) {
          x.end = ConnectionEnd::normal_end();
          return x;
        }
        // The code takes two bytes, so a single byte is half a code.
        if (f.payload.size() == 1) return fail(CLOSE_PROTOCOL_ERROR);
        // High byte first: 0x03 0xe8 gives 1000. The casts keep bytes from 0x80 up from turning
        // negative.
        const int code = (static_cast<std::uint8_t>(f.payload[0]) << 8) |
                         static_cast<std::uint8_t>(f.payload[1]);
        if (!is_valid_close_code(code)) return fail(CLOSE_PROTOCOL_ERROR);
        std::string reason = f.payload.substr(2);
        if (!tarnlog::is_utf8(reason)) return fail(CLOSE_WRONG_DATATYPE);
        x.end = code == CLOSE_NORMAL || code == CLOSE_GOING_AWAY
                    ? ConnectionEnd::normal_end()
                    : ConnectionEnd::closed_with(code, std::move(reason));
        return x;
      }
      case OP_CONTINUATION:
        if (!in_message) return fail(CLOSE_PROTOCOL_ERROR);
        break;
      case OP_TEXT:
      case OP_BINARY:
        if (in_message) return fail(CLOSE_PROTOCOL_ERROR);
        in_message = true;
        // Kept for the continuation frames, whose opcode does not tell text from binary.
        text = op == OP_TEXT;
        message.clear();
        break;
      default:
        break;
    }
    // The client checks each fragment of a text on its own: a character split between two
    // fragments, which the protocol allows, ends the connection as invalid UTF-8.
    // It also drops a byte order mark at the start of each.
    if (text && !tarnlog::is_utf8(f.payload)) return fail(CLOSE_WRONG_DATATYPE);
    const bool bom = text && f.payload.rfind(UTF8_BOM, 0) == 0;
    message += bom ? f.payload.substr(UTF8_BOM.size()) : f.payload;
    // An unfinished message gives no reading; the next continuation appends to it.
    if (f.fin()) {
      x.readings.push_back(text ? read_text_frame(message, kind)
                                : read_binary_frame(message, kind));
      in_message = false;
    }
  }
  return x;
}

std::vector<ClientFrame> read_client_frames(std::string& bytes) {
  std::vector<ClientFrame> frames;
  std::size_t at = 0;
  // at never passes the end of bytes, so this unsigned subtraction cannot wrap.
  while (bytes.size() - at >= 2) {
    const auto b0 = static_cast<std::uint8_t>(bytes[at]);
    const auto b1 = static_cast<std::uint8_t>(bytes[at + 1]);
    if ((b1 & 0x80) == 0) break;
    std::size_t head = 2;
    std::uint64_t n = b1 & 0x7f;
    if (n >= 126) {
      // 126 announces a two-byte length and 127 an eight-byte one.
      const std::size_t wide = n == 126 ? 2 : 8;
      if (bytes.size() - at < head + wide) break;
      n = 0;
      for (std::size_t i = 0; i < wide; ++i)
        n = n << 8 | static_cast<std::uint8_t>(bytes[at + 2 + i]);
      head += wide;
    }
    // The first test makes the second subtraction safe from wrapping. n stands alone on its side
    // because a declared length near 2^64 would overflow if the header size were added to it.
    if (bytes.size() - at < head + 4 || bytes.size() - at - head - 4 < n) break;
    ClientFrame f;
    f.opcode = b0 & 0x0f;
    f.payload = bytes.substr(at + head + 4, n);
    for (std::size_t i = 0; i < f.payload.size(); ++i)
      f.payload[i] = static_cast<char>(static_cast<std::uint8_t>(f.payload[i]) ^
                                       static_cast<std::uint8_t>(bytes[at + head + i % 4]));
    frames.push_back(std::move(f));
    at += head + 4 + n;
  }
  // A frame that is not yet whole stays at the front, so a later call can finish it once more
  // bytes are appended.
  bytes.erase(0, at);
  return frames;
}

}  // namespace livewire::fuzzing
