/*
 * Turns bytes into Base64 text and back by regrouping bits, three bytes to four letters, with both
 * directions drawing on the same letter tables.
 */
#include <services/credstore/base64.h>

#include <array>

namespace credstore {

namespace {

const char* letters(Base64Alphabet alphabet) {
  return alphabet == Base64Alphabet::url
             ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
             : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

}  // namespace

// The two bytes of "hi" give the letters aGk and one = to fill the group; "hi!" fills it as aGkh.
std::string base64_encode(std::string_view bytes, Base64Alphabet alphabet) {
  const char* abc = letters(alphabet);
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Each byte goes through unsigned char, as a negative char would spread its sign over the
    // higher bits.
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += abc[(v >> 18) & 63];
    out += abc[(v >> 12) & 63];
    out += abc[(v >> 6) & 63];
    out += abc[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += abc[(v >> 18) & 63];
    out += abc[(v >> 12) & 63];
    out += rest == 2 ? abc[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> base64_decode(std::string_view text, Base64Alphabet alphabet) {
  std::array<int, 256> value{};
  value.fill(-1);
  const char* abc = letters(alphabet);
  for (int k = 0; k < 64; ++k) value[static_cast<unsigned char>(abc[k])] = k;

  // At most two = are taken off; a third stays in the text and fails the alphabet check.
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '=' && text.size() - end < 2) --end;
  const std::size_t pads = text.size() - end;
  // Padding must complete a group of four: QQ== and QQ both give A, but QQ= is refused.
  if (pads > 0 && text.size() % 4 != 0) return std::nullopt;
  // One letter over carries six bits, too few for a byte.
  if (end % 4 == 1) return std::nullopt;

  std::string out;
  out.reserve(end / 4 * 3 + 2);
  unsigned buffer = 0;
  int bits = 0;
  for (std::size_t i = 0; i < end; ++i) {
    const int v = value[static_cast<unsigned char>(text[i])];
    if (v < 0) return std::nullopt;
    // Bits already written out may run off the top of the unsigned buffer; at most 12 are still
    // needed.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

}  // namespace credstore
