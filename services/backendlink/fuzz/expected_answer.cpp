#include <services/backendlink/fuzz/expected_answer.h>

namespace backendlink::fuzzing {

std::optional<Json> Answer::member(const char* key) const {
  if (!record() || !json->contains(key)) return std::nullopt;
  return json->at(key);
}

std::optional<std::string> Answer::text(const char* key) const {
  const auto m = member(key);
  if (!m || !m->is_string()) return std::nullopt;
  return m->get<std::string>();
}

Answer offline_answer(const std::string& text) {
  Answer a;
  a.status = 0;
  a.json = Json{{"error", text}};
  return a;
}

}  // namespace backendlink::fuzzing
