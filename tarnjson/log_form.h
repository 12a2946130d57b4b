// Outside JSON in the one text form of log lines ({'error': 'Offline'}, True, None): members whose
// names mark a secret (tokens, passwords) masked, every secret the process holds masked wherever it
// stands, and the whole bounded, so an answer can be logged whatever the server put in it. A body
// is never logged as it came.
#pragma once

#include <tarnjson/read_json.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnjson {

// Longer log forms end in "..." after this many bytes.
inline constexpr std::size_t LOGGED_JSON_LIMIT = 2000;

// A discarded value (a body that is not JSON) is written as "<not JSON>"; a text alone stands
// unquoted.
std::string json_log_text(const nlohmann::json& value);

// An answer's body as json_log_text writes its value, or "<N bytes, not JSON>".
std::string answer_log_text(std::string_view body, const JsonLimits& limits);

// True for member names whose values are never logged.
bool is_secret_key(const std::string& key);

}  // namespace tarnjson
