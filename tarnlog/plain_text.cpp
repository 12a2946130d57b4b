/*
 * Trims, checks, filters and shortens text without using the locale. is_utf8, shown_text and
 * shortened walk the text with next_code_point and differ in what they do at a byte it refuses:
 * the first answers false, the second drops the byte, the third counts it as one character. Case
 * folding changes A-Z only, so the bytes of longer UTF-8 characters stay as they are.
 */
#include <tarnlog/plain_text.h>

#include <algorithm>

namespace tarnlog {

namespace {

constexpr std::string_view ASCII_SPACE = " \t\n\r\f\v";

// The length of the well-formed UTF-8 sequence at the start of `bytes` and its code point; 0 when
// it is not one.
std::size_t next_code_point(std::string_view bytes, char32_t& code) {
  // `bytes` must not be empty, as its first byte is read unchecked; the loops below call this only
  // while text remains.
  const auto c = static_cast<unsigned char>(bytes[0]);
  std::size_t extra = 0;
  char32_t least = 0;
  if (c < 0x80) {
    code = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    // `extra` is the number of bytes that must follow, `least` the smallest code point that needs
    // this length.
    extra = 1, code = c & 0x1F, least = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, code = c & 0x0F, least = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, code = c & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  // The text ends inside the sequence.
  if (extra >= bytes.size()) return 0;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(bytes[k]);
    if ((next & 0xC0) != 0x80) return 0;
    // Each following byte adds 6 bits: E2 80 A6 gives 0x2, then 0x80, then 0x2026.
    code = (code << 6) | (next & 0x3F);
  }
  // Below `least` the sequence is longer than needed: C0 AF would give 0x2F, a plain slash.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return extra + 1;
}

bool hidden_control(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x061C || code == 0x200E ||
         code == 0x200F || (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string strip(std::string_view text) {
  const auto first = text.find_first_not_of(ASCII_SPACE);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(ASCII_SPACE) - first + 1));
}

bool is_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t code = 0;
    const std::size_t length = next_code_point(bytes.substr(i), code);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string shown_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t code = 0;
    const std::size_t length = next_code_point(text.substr(i), code);
    if (length == 0) {
      // Only the one refused byte is dropped, so a good character right after it is kept.
      ++i;
      continue;
    }
    if (!hidden_control(code)) out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

std::string shortened(std::string_view text, std::size_t max_chars) {
  // Where the last kept character ends, should the text be cut.
  std::size_t kept_end = 0;
  std::size_t i = 0;
  std::size_t chars = 0;
  while (i < text.size()) {
    // Reached only while another character remains, so a text of exactly `max_chars` characters
    // comes back whole.
    if (chars == max_chars)
      return max_chars == 0 ? "" : std::string(text.substr(0, kept_end)) + "…";
    // The last allowed character gives its place to the ellipsis: "abcd" with a maximum of 3 sets
    // this to 2 and gives "ab…".
    if (chars + 1 == max_chars) kept_end = i;
    char32_t code = 0;
    const std::size_t length = next_code_point(text.substr(i), code);
    i += length == 0 ? 1 : length;
    ++chars;
  }
  return std::string(text);
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  // The sizes must be compared first, because std::equal reads as many bytes from `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace tarnlog
