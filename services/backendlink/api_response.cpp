#include <services/backendlink/api_types.h>

namespace backendlink {

Json ApiResponse::value(const std::string& key) const {
  if (!data.is_object()) return nullptr;
  const auto it = data.find(key);
  return it == data.end() ? Json(nullptr) : *it;
}

ApiResponse to_api_response(const services::http::Response& response) {
  ApiResponse r;
  r.status_code = response.status;
  r.text = response.body;
  r.headers = response.headers;
  r.data = Json::parse(response.body, nullptr, false);
  return r;
}

ApiResponse make_offline_response(const std::string& message) {
  ApiResponse r;
  r.data = Json{{"error", message}};
  return r;
}

}  // namespace backendlink
