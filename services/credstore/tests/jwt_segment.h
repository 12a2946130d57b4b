// One part of a JSON Web Token as the tests build it: base64url without the padding.
#pragma once

#include <services/credstore/base64.h>

#include <string>

namespace credstore::test_tokens {

inline std::string jwt_segment(const std::string& text) {
  std::string s = base64_encode(text, Base64Alphabet::url);
  while (!s.empty() && s.back() == '=') s.pop_back();
  return s;
}

}  // namespace credstore::test_tokens
