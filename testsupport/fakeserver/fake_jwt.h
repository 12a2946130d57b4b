// HS256 JSON Web Tokens for the fake game server, so tests get tokens with a real "exp" claim
// that the client's token manager can read, and the server can tell its own tokens from junk.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

std::string base64url_encode(std::string_view bytes);
std::optional<std::string> base64url_decode(std::string_view text);

// "header.payload.signature", HS256 over the first two parts.
std::string make_jwt(const nlohmann::ordered_json& claims, std::string_view secret);

// The claims when the token is well formed and its signature matches; no claim is checked.
std::optional<nlohmann::ordered_json> verify_jwt(std::string_view token, std::string_view secret);

}  // namespace testsupport
