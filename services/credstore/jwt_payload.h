// The claims of a JWT's payload, read without any check of its signature or claims: the client
// only needs the access token's "exp", and the server checks every token it receives anyway.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace credstore {

// The payload (second of three dot-separated Base64url segments) as a JSON object; the empty
// object on any failure.
nlohmann::json decode_jwt_payload(std::string_view token);

}  // namespace credstore
