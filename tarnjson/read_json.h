// The one reader of JSON from outside the program: every server answer and every file. A text
// is refused, before anything is built from it, when it is larger than its kind's byte limit or
// nests deeper than its depth limit (checked while parsing, so a 100,000-level text costs no more
// than a shallow one). Records are read into nlohmann::json, whose member look-ups are
// logarithmic; read_ordered_json keeps the member order of a file the program writes back.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnjson {

struct JsonLimits {
  std::size_t max_bytes;
  std::size_t max_depth;  // containers inside containers: "[[1]]" is 2 deep, "1" is 0
};

enum class JsonFault {
  none,
  too_large,  // more bytes than the limit: not parsed at all
  too_deep,   // a container deeper than the limit: parsing stopped there
  not_json,   // a syntax error, invalid UTF-8, a NUL byte or trailing bytes
};

struct JsonProblem {
  JsonFault fault = JsonFault::none;
  // A short reason for a log line ("larger than 2097152 bytes"); never quotes the text.
  std::string reason;
  // The text broke a limit (as opposed to being no JSON at all).
  bool broke_limit() const { return fault == JsonFault::too_large || fault == JsonFault::too_deep; }
};

// The value of `text`, or no value (and the problem, when asked for) when it is refused or is not
// JSON. Duplicate member names keep the last value. Never throws but std::bad_alloc.
std::optional<nlohmann::json> read_json(std::string_view text, const JsonLimits& limits,
                                        JsonProblem* problem = nullptr);
std::optional<nlohmann::ordered_json> read_ordered_json(std::string_view text,
                                                        const JsonLimits& limits,
                                                        JsonProblem* problem = nullptr);

}  // namespace tarnjson
