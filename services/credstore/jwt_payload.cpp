#include <services/credstore/base64.h>
#include <services/credstore/jwt_payload.h>

#include <algorithm>

namespace credstore {

nlohmann::json decode_jwt_payload(std::string_view token) {
  if (std::count(token.begin(), token.end(), '.') != 2) return nlohmann::json::object();
  const auto first = token.find('.');
  const auto second = token.find('.', first + 1);
  const auto payload =
      base64_decode(token.substr(first + 1, second - first - 1), Base64Alphabet::url);
  if (!payload) return nlohmann::json::object();
  nlohmann::json claims = nlohmann::json::parse(*payload, nullptr, false);
  if (claims.is_discarded() || !claims.is_object()) return nlohmann::json::object();
  return claims;
}

}  // namespace credstore
