// JSON texts written the way the token files have always been written: members in the given order,
// a blank after each colon and comma, non-ASCII characters as \u escapes.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <utility>
#include <vector>

namespace credstore {

using JsonMembers = std::vector<std::pair<std::string, nlohmann::json>>;

// {"a": 1, "b": "x"}
std::string spaced_json_object(const JsonMembers& members);
// {"a":1,"b":"x"}
std::string compact_json_object(const JsonMembers& members);

}  // namespace credstore
