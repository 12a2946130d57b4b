// Reading the values of the friends service's records as the panel shows them. The records come
// from the server unchecked: a key may be missing, null, or of another type than expected, and a
// text may be of any length. Every reader here gives a usable value for any input.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>

namespace buddyboard {

using Json = nlohmann::json;

// An id as the server gave it (a whole number or a non-empty text); no value for anything else,
// so a row without one offers no action that needs it.
using ServerId = std::optional<Json>;

ServerId id_of(const Json& record, const char* key);
// The id's text form: the decimal number, or the text itself.
std::string id_text(const Json& id);
bool same_id(const Json& a, const Json& b);

// The value under `key` when it is a text; a number in its text form; no value otherwise.
std::optional<std::string> text_of(const Json& record, const char* key);
// The record's "message" when it is a text (or a number), else `fallback`.
std::string message_of(const Json& record, const std::string& fallback);
// A whole number under `key` (a number with no fraction, within a long long); `fallback`
// otherwise.
long long whole_of(const Json& record, const char* key, long long fallback);
// The truth value of a JSON value: true, a non-zero number, a non-empty text, list or record.
bool truthy(const Json& value);
bool truthy_of(const Json& record, const char* key);
// The record under `key`, or an empty record when it is missing or not a record.
const Json& record_of(const Json& record, const char* key);

// At most `max_code_points` code points of `text` (UTF-8), the last replaced by "…" when cut; a
// text that is not valid UTF-8 has its bad bytes replaced first, and control characters and
// direction overrides are left out. Keeps a label's layout and
// drawing cheap for any text the server sends.
std::string shown_text(const std::string& text, std::size_t max_code_points);

inline constexpr std::size_t NAME_SHOWN_MAX = 64;
inline constexpr std::size_t INFO_SHOWN_MAX = 240;

}  // namespace buddyboard
