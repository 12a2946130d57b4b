// The small text checks every reader of files, answers and names shares: ASCII white space
// trimmed, the UTF-8 check, and ASCII case folding (protocol names, header names, platform names).
#pragma once

#include <string>
#include <string_view>

namespace tarnlog {

// `text` without its leading and trailing ASCII white space (space, \t, \n, \r, \f, \v).
std::string strip(std::string_view text);

// True when `bytes` is well-formed UTF-8: shortest forms only, no surrogates, nothing above
// U+10FFFF.
bool is_utf8(std::string_view bytes);

// `text` without control characters (C0, DEL, C1) and the invisible controls of text direction
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), which would ring, colour a
// terminal or turn the text around it; bytes that are no UTF-8 are left out too.
std::string shown_text(std::string_view text);

// At most `max_chars` characters of `text` (valid UTF-8), the last replaced by "…" when cut.
std::string shortened(std::string_view text, std::size_t max_chars);

// `text` with A-Z as a-z; every other byte as it is.
std::string ascii_lower(std::string_view text);

// Equal but for the case of A-Z.
bool equals_ignoring_case(std::string_view a, std::string_view b);

}  // namespace tarnlog
