// The set-password request of an account without a usable password: the game site e-mails the
// user a link to set one. A plain JSON POST outside the API client, with a time-out, so a site
// that never answers cannot hold anything. Blocking: run it on a worker.
#pragma once

#include <tarnwick/shell/http_send.h>

#include <chrono>
#include <string>

namespace tarnwick::dashboard {

inline constexpr std::chrono::milliseconds SET_PASSWORD_TIMEOUT{10000};

// The time-out the dashboard gives the request (tests shorten it); GUI thread.
std::chrono::milliseconds& set_password_timeout();

enum class LinkOutcome { sent, refused, no_answer };

// POST <site>/auth/password-reset/ with {"email", "language"}: sent on status 200 exactly,
// refused on any other status, no answer when the request fails or times out. Logged.
LinkOutcome request_set_password_link(const shell::HttpSend& send, const std::string& site_base_url,
                                      const std::string& email, const std::string& language,
                                      std::chrono::milliseconds timeout = SET_PASSWORD_TIMEOUT);

}  // namespace tarnwick::dashboard
