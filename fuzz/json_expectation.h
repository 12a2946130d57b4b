// What the bounded JSON reader must make of a text, worked out without it: the value the plain
// parser reads, unless the text is larger or nests deeper than the limits allow. The targets hold
// the readers to it.
#pragma once

#include <tarnjson/read_json.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

namespace fuzz {

// A JSON text, whatever its size and depth. (The plain parser stops at a NUL byte as at the end;
// a JSON text holds none.)
bool is_json_text(std::string_view text);

// The deepest nesting of containers in a text that is valid JSON ("[[1]]" is 2, "1" is 0).
std::size_t json_depth(std::string_view valid_json);

std::optional<nlohmann::json> expected_json(std::string_view text,
                                            const tarnjson::JsonLimits& limits);
std::optional<nlohmann::ordered_json> expected_ordered_json(std::string_view text,
                                                            const tarnjson::JsonLimits& limits);

// True when the value serialises (every text in it is valid UTF-8).
bool dumps(const nlohmann::json& value);
bool dumps(const nlohmann::ordered_json& value);

}  // namespace fuzz
