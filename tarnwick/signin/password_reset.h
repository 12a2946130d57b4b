// The password-reset request to the game site (not through the API client: it carries no
// authorization, session or device header). Blocking: run it on a worker.
#pragma once

#include <tarnwick/shell/http_send.h>

#include <chrono>
#include <string>

namespace tarnwick::signin {

inline constexpr std::chrono::milliseconds RESET_TIMEOUT{10000};

// POST <site>/auth/password-reset/ with {"email", "language"}. True when the site answered 200.
// Every outcome is logged; an answer that is not JSON is logged as an error.
bool request_password_reset(const shell::HttpSend& send, const std::string& site_base_url,
                            const std::string& email, const std::string& language);

}  // namespace tarnwick::signin
