/*
 * Builds response objects from HTTP answers or from a bare message, and reads members so that a
 * body of the wrong shape yields null.
 */
#include <services/backendlink/api_types.h>
#include <tarnjson/json_limits.h>

#include <nlohmann/json.hpp>

namespace backendlink {

// Discarded differs from JSON null, so is_json() stays true for a body that is literally null.
ApiResponse::ApiResponse() : data(Json(Json::value_t::discarded)) {}

bool ApiResponse::is_json() const { return !data->is_discarded(); }

Json ApiResponse::value(const std::string& key) const {
  if (!data->is_object()) return nullptr;
  const auto it = data->find(key);
  return it == data->end() ? Json(nullptr) : *it;
}

Json MessageRecord::to_json() const { return Json{{"message", message}, {"error", error}}; }

ApiResponse to_api_response(const services::http::Response& response) {
  ApiResponse r;
  r.status_code = response.status;
  r.headers = response.headers;
  tarnjson::JsonProblem problem;
  if (auto value = tarnjson::read_json(response.body, tarnjson::SERVER_ANSWER, &problem)) {
    r.data = std::move(*value);
  } else if (problem.broke_limit()) {
    // Returns before text is set; the status and headers are kept, so a refused 200 still has ok()
    // true.
    r.refusal = problem.reason;
    return r;
  }
  r.text = response.body;
  return r;
}

ApiResponse make_offline_response(const std::string& message) {
  ApiResponse r;
  r.data = Json{{"error", message}};
  return r;
}

}  // namespace backendlink
