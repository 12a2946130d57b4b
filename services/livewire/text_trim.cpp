#include <services/livewire/text_trim.h>

#include <cstdint>

namespace livewire {

namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The bytes a lead byte announces (0: not a lead byte) and the range its second byte must lie in,
// which excludes overlong forms, surrogates and code points above U+10FFFF.
struct Lead {
  int length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
};

Lead lead_of(unsigned char b) {
  if (b < 0x80) return {1, 0, 0};
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {};
}

// The code point that starts at `pos` of valid UTF-8, and its length.
std::uint32_t code_point_at(std::string_view s, std::size_t pos, std::size_t& length) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  length = static_cast<std::size_t>(lead_of(b0).length);
  if (length <= 1 || pos + length > s.size()) {
    length = 1;
    return b0;
  }
  std::uint32_t cp = b0 & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
  return cp;
}

// The code point that ends just before `end`, and its length.
std::uint32_t code_point_before(std::string_view s, std::size_t end, std::size_t& length) {
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && is_continuation(static_cast<unsigned char>(s[start])))
    --start;
  const std::uint32_t cp = code_point_at(s, start, length);
  if (start + length != end) {
    length = 1;
    return static_cast<unsigned char>(s[end - 1]);
  }
  return cp;
}

bool is_white_space(std::uint32_t cp) {
  if ((cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x20)) return true;
  switch (cp) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

}  // namespace

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const Lead lead = lead_of(b0);
    if (lead.length == 1) {
      out.push_back(static_cast<char>(b0));
      ++i;
      continue;
    }
    if (lead.length == 0) {
      out.append(REPLACEMENT);
      ++i;
      continue;
    }
    // Takes continuation bytes while they fit; a sequence cut short is replaced once as a whole.
    std::size_t n = 1;
    while (n < static_cast<std::size_t>(lead.length) && i + n < bytes.size()) {
      const auto b = static_cast<unsigned char>(bytes[i + n]);
      const bool fits = n == 1 ? (b >= lead.low && b <= lead.high) : is_continuation(b);
      if (!fits) break;
      ++n;
    }
    if (n == static_cast<std::size_t>(lead.length)) {
      out.append(bytes.substr(i, n));
    } else {
      out.append(REPLACEMENT);
    }
    i += n;
  }
  return out;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end) {
    std::size_t length = 1;
    if (!is_white_space(code_point_at(text, begin, length))) break;
    begin += length;
  }
  while (end > begin) {
    std::size_t length = 1;
    if (!is_white_space(code_point_before(text, end, length))) break;
    end -= length;
  }
  return text.substr(begin, end - begin);
}

}  // namespace livewire
