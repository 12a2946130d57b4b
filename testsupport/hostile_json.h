// JSON texts a hostile server or a planted file may hold, for the tests of every reader: nested
// past any limit, wide (many members) and huge (more bytes than any answer or file may hold).
#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

enum class JsonShape { deep, wide, huge };

inline const char* shape_name(JsonShape shape) {
  switch (shape) {
    case JsonShape::deep:
      return "deep";
    case JsonShape::wide:
      return "wide";
    case JsonShape::huge:
      return "huge";
  }
  return "";
}

// [[[...]]] nested `depth` levels.
inline std::string nested_arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// "x0":0,"x1":1,... : members to put into an object.
inline std::string many_members(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += ',';
    out += "\"x" + std::to_string(i) + "\":" + std::to_string(i);
  }
  return out;
}

// `object` (the text of a JSON object) with `members` added before its closing brace.
inline std::string with_members(const std::string& object, const std::string& members) {
  const auto close = object.rfind('}');
  const bool empty = object.find_first_not_of(" \t\r\n", object.find('{') + 1) == close;
  return object.substr(0, close) + (empty ? "" : ",") + members + object.substr(close);
}

// `object` with members added in the shape, for a reader that takes at most `limit_bytes`: one
// member nested 100,000 levels; members filling about half the limit (a reader must take them,
// and fast); or one text that makes the whole larger than the limit.
inline std::string shaped(const std::string& object, JsonShape shape, std::size_t limit_bytes) {
  switch (shape) {
    case JsonShape::deep:
      return with_members(object, "\"deep\":" + nested_arrays(100000));
    case JsonShape::wide:
      return with_members(object, many_members(limit_bytes / 2 / 14));
    case JsonShape::huge:
      return with_members(object, "\"huge\":\"" + std::string(limit_bytes, 'x') + "\"");
  }
  return object;
}

}  // namespace testsupport
