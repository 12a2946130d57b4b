/*
 * Sends one JSON POST and reduces its outcome to a bool: a missing sender, no answer and a
 * standard exception from the sender all meet in one catch block, which logs the text.
 */
#include <services/backendlink/json_log_text.h>
#include <tarnjson/json_limits.h>
#include <tarnjson/log_form.h>
#include <tarnlog/logger.h>
#include <tarnwick/signin/password_reset.h>

#include <nlohmann/json.hpp>

#include <exception>

namespace tarnwick::signin {

bool request_password_reset(const shell::HttpSend& send, const std::string& site_base_url,
                            const std::string& email, const std::string& language) {
  bool sent = false;
  try {
    if (!send) throw std::runtime_error("no HTTP client");
    services::http::Request request;
    request.method = "POST";
    request.url = site_base_url + "/auth/password-reset/";
    request.headers = {{"Content-Type", "application/json"}};
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["email"] = email;
    body["language"] = language;
    // dump throws on text that is not valid UTF-8; then nothing is sent and the result is false.
    request.body = body.dump();
    request.timeout = RESET_TIMEOUT;
    const services::http::Response r = send(request);
    if (!r.answered()) throw std::runtime_error(r.error.empty() ? "no answer" : r.error);
    if (r.status != 200) {
      TARN_LOG_WARN("Password reset failed: {} {}", r.status,
                    tarnjson::answer_log_text(r.body, tarnjson::SMALL_ANSWER));
      return false;
    }
    // The site took the request; its answer is only logged.
    sent = true;
    // sent is already true here because answer_log_text can throw on a body that is not JSON; the
    // catch logs that and the function still returns true.
    TARN_LOG_INFO("Password reset email sent: {}",
                  tarnjson::answer_log_text(r.body, tarnjson::SMALL_ANSWER));
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("Error: {}", e.what());
  }
  return sent;
}

}  // namespace tarnwick::signin
