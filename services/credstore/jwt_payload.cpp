/*
 * Cuts out the middle segment, decodes and parses it, and falls back to an empty object as soon as
 * one step fails.
 */
#include <services/credstore/base64.h>
#include <services/credstore/jwt_payload.h>
#include <tarnjson/json_limits.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace credstore {

nlohmann::json decode_jwt_payload(std::string_view token) {
  // With exactly two dots both searches below succeed: "a.b.c" gives first 1, second 3 and the
  // segment "b".
  if (std::count(token.begin(), token.end(), '.') != 2) return nlohmann::json::object();
  const auto first = token.find('.');
  const auto second = token.find('.', first + 1);
  const auto payload =
      base64_decode(token.substr(first + 1, second - first - 1), Base64Alphabet::url);
  if (!payload) return nlohmann::json::object();
  auto claims = tarnjson::read_json(*payload, tarnjson::SMALL_ANSWER);
  if (!claims || !claims->is_object()) return nlohmann::json::object();
  return std::move(*claims);
}

}  // namespace credstore
