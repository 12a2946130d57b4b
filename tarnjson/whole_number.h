// A whole number as a server or a file may write it: 120, or 120.0 from a program that keeps
// every number as a float. Anything else (a fraction, a text, a number beyond 64 bits) is none.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>

namespace tarnjson {

// The value when it is a whole number within the signed 64-bit range.
std::optional<std::int64_t> whole_number(const nlohmann::json& value);

// The value when it is a whole number from `low` to `high`.
std::optional<std::int64_t> whole_number_in(const nlohmann::json& value, std::int64_t low,
                                            std::int64_t high);

}  // namespace tarnjson
