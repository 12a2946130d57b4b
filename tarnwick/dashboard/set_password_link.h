// The set-password link of an account without a usable password: the game site's password-reset
// request (shell/password_reset_request.h), with the time-out the dashboard gives it.
#pragma once

#include <tarnwick/shell/password_reset_request.h>

#include <chrono>

namespace tarnwick::dashboard {

inline constexpr std::chrono::milliseconds SET_PASSWORD_TIMEOUT = shell::PASSWORD_RESET_TIMEOUT;

// The time-out the dashboard gives the request (tests shorten it); GUI thread.
std::chrono::milliseconds& set_password_timeout();

inline constexpr shell::ResetLogLines SET_PASSWORD_LOG_LINES{
    "Email for setting password sent successfully", false, "Email for setting password failed:"};

using LinkOutcome = shell::ResetOutcome;

}  // namespace tarnwick::dashboard
