/*
 * Reads members through ApiResponse::value(), which gives null for a missing one.
 */
#include <services/backendlink/answer_fields.h>

#include <nlohmann/json.hpp>

namespace backendlink {

bool equals_true(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  // Compared as a double, so 1 and 1.0 both pass, while 2, null and "true" do not.
  return value.is_number() && value.get<double>() == 1.0;
}

std::string text_or(const ApiResponse& r, const std::string& key, const std::string& fallback) {
  const Json v = r.value(key);
  if (v.is_string() && !v.get_ref<const std::string&>().empty()) return v.get<std::string>();
  return fallback;
}

Json failure_record(const std::string& error) {
  return Json{{"ok", false}, {"message", ""}, {"error", error}};
}

}  // namespace backendlink
