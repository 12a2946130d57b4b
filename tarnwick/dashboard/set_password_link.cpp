#include <tarnjson/json_limits.h>
#include <tarnjson/log_form.h>
#include <tarnlog/logger.h>
#include <tarnwick/dashboard/set_password_link.h>

#include <nlohmann/json.hpp>

#include <exception>

namespace tarnwick::dashboard {

std::chrono::milliseconds& set_password_timeout() {
  static std::chrono::milliseconds timeout = SET_PASSWORD_TIMEOUT;
  return timeout;
}

LinkOutcome request_set_password_link(const shell::HttpSend& send, const std::string& site_base_url,
                                      const std::string& email, const std::string& language,
                                      std::chrono::milliseconds timeout) {
  try {
    if (!send) throw std::runtime_error("no HTTP client");
    services::http::Request request;
    request.method = "POST";
    request.url = site_base_url + "/auth/password-reset/";
    request.headers = {{"Content-Type", "application/json"}};
    request.body = nlohmann::ordered_json{{"email", email}, {"language", language}}.dump();
    request.timeout = timeout;
    const services::http::Response r = send(request);
    if (!r.answered()) throw std::runtime_error(r.error.empty() ? "no answer" : r.error);
    if (r.status != 200) {
      TARN_LOG_WARN("Email for setting password failed: {} {}", r.status,
                    tarnjson::answer_log_text(r.body, tarnjson::SMALL_ANSWER));
      return LinkOutcome::refused;
    }
    TARN_LOG_INFO("Email for setting password sent successfully");
    return LinkOutcome::sent;
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("Error: {}", e.what());
  }
  return LinkOutcome::no_answer;
}

}  // namespace tarnwick::dashboard
