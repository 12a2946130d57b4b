// The game site's password-reset request: the site e-mails the account's address a link to set
// a new password (the sign-in's "forgot password" and the dashboard's set-password link for an
// account without one). A plain JSON POST outside the API client (it carries no authorization,
// session or device header), with a time-out, so a site that never answers holds nothing.
// Blocking: run it on a worker.
#pragma once

#include <tarnwick/shell/http_send.h>

#include <chrono>
#include <string>

namespace tarnwick::shell {

inline constexpr std::chrono::milliseconds PASSWORD_RESET_TIMEOUT{10000};

enum class ResetOutcome { sent, refused, no_answer };

// The log lines of a taken and of a refused request, the latter followed by the status and the
// answer's log form: each caller names the request as its users know it.
struct ResetLogLines {
  const char* sent = "Password reset email sent:";
  bool answer_after_sent = true;  // the answer's log form follows the sent line
  const char* refused = "Password reset failed:";
};

// POST <site>/auth/password-reset/ with {"email", "language"}: sent on status 200 exactly,
// refused on any other status, no answer when the request fails or times out. Every outcome is
// logged, the site's answer in its log form.
ResetOutcome request_password_reset(const HttpSend& send, const std::string& site_base_url,
                                    const std::string& email, const std::string& language,
                                    std::chrono::milliseconds timeout = PASSWORD_RESET_TIMEOUT,
                                    const ResetLogLines& log_lines = {});

}  // namespace tarnwick::shell
