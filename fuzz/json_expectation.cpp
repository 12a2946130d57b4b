#include <fuzz/json_expectation.h>

namespace fuzz {

namespace {

template <class Json>
std::optional<Json> expected(std::string_view text, const tarnjson::JsonLimits& limits) {
  if (text.size() > limits.max_bytes || !is_json_text(text)) return std::nullopt;
  if (json_depth(text) > limits.max_depth) return std::nullopt;
  return Json::parse(text);
}

template <class Json>
bool dumps_value(const Json& value) {
  try {
    (void)value.dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace

bool is_json_text(std::string_view text) {
  return text.find('\0') == std::string_view::npos && nlohmann::json::accept(text);
}

std::size_t json_depth(std::string_view valid_json) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool in_text = false;
  bool escaped = false;
  for (const char c : valid_json) {
    if (in_text) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_text = false;
      }
    } else if (c == '"') {
      in_text = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> expected_json(std::string_view text,
                                            const tarnjson::JsonLimits& limits) {
  return expected<nlohmann::json>(text, limits);
}

std::optional<nlohmann::ordered_json> expected_ordered_json(std::string_view text,
                                                            const tarnjson::JsonLimits& limits) {
  return expected<nlohmann::ordered_json>(text, limits);
}

bool dumps(const nlohmann::json& value) { return dumps_value(value); }
bool dumps(const nlohmann::ordered_json& value) { return dumps_value(value); }

}  // namespace fuzz
