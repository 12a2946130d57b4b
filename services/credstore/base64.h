// Base64 in its two alphabets: the standard one (the Android token file) and the URL-safe one
// (Fernet keys and tokens, JWT segments).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace credstore {

enum class Base64Alphabet { standard, url };

// Always padded with "=".
std::string base64_encode(std::string_view bytes, Base64Alphabet alphabet);
// No value for a character outside the alphabet, a misplaced "=", or a length that no encoding
// has. Padding may be left out.
std::optional<std::string> base64_decode(std::string_view text, Base64Alphabet alphabet);

}  // namespace credstore
