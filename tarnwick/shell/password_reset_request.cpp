/*
 * Builds one JSON POST, passes it to the caller's `send` and maps the result to three outcomes.
 * Standard exceptions stay inside: a missing client, a throwing `send` and an unanswered request
 * are all logged and become no_answer, so a caller tests only the return value.
 */
#include <tarnjson/json_limits.h>
#include <tarnjson/log_form.h>
#include <tarnlog/logger.h>
#include <tarnwick/shell/password_reset_request.h>

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>

namespace tarnwick::shell {

ResetOutcome request_password_reset(const HttpSend& send, const std::string& site_base_url,
                                    const std::string& email, const std::string& language,
                                    std::chrono::milliseconds timeout,
                                    const ResetLogLines& log_lines) {
  try {
    if (!send) throw std::runtime_error("no HTTP client");
    services::http::Request request;
    request.method = "POST";
    // The base comes without a trailing slash, since the path brings its own.
    request.url = site_base_url + "/auth/password-reset/";
    request.headers = {{"Content-Type", "application/json"}};
    // dump() throws on text that is not valid UTF-8, so such an address ends as no_answer and
    // nothing is sent.
    request.body = nlohmann::ordered_json{{"email", email}, {"language", language}}.dump();
    request.timeout = timeout;
    request.max_body_bytes = tarnjson::SMALL_ANSWER.max_bytes;
    const services::http::Response r = send(request);
    // Tested before the status, which means something only once an answer came.
    if (!r.answered()) throw std::runtime_error(r.error.empty() ? "no answer" : r.error);
    if (r.status != 200) {
      TARN_LOG_WARN("{} {} {}", log_lines.refused, r.status,
                    tarnjson::answer_log_text(r.body, tarnjson::SMALL_ANSWER));
      return ResetOutcome::refused;
    }
    // The site took the request; its answer is only logged.
    if (log_lines.answer_after_sent) {
      TARN_LOG_INFO("{} {}", log_lines.sent,
                    tarnjson::answer_log_text(r.body, tarnjson::SMALL_ANSWER));
    } else {
      TARN_LOG_INFO("{}", log_lines.sent);
    }
    return ResetOutcome::sent;
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("Error: {}", e.what());
  }
  return ResetOutcome::no_answer;
}

}  // namespace tarnwick::shell
