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

// `text` with A-Z as a-z; every other byte as it is.
std::string ascii_lower(std::string_view text);

// Equal but for the case of A-Z.
bool equals_ignoring_case(std::string_view a, std::string_view b);

}  // namespace tarnlog
