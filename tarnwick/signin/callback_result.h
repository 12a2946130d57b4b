// The callback result record of a provider sign-in, the one thing both flows hand to the
// sign-in completion: {"code", "code_verifier", "redirect_uri"} on success, {"error": key}
// otherwise. The verifier and the code in it are never logged.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace tarnwick::signin {

using Json = nlohmann::ordered_json;

// The error keys of the flows (the provider's own error text is the other kind of error).
inline constexpr std::string_view STATE_MISMATCH = "state_mismatch";
inline constexpr std::string_view MISSING_CODE = "missing_code";
inline constexpr std::string_view NO_CODE_RECEIVED = "no_code_received";
inline constexpr std::string_view NO_PENDING_LOGIN = "no_pending_login";
inline constexpr std::string_view UNEXPECTED_REDIRECT = "unexpected_redirect";
inline constexpr std::string_view MISSING_CODE_OR_STATE = "missing_code_or_state";
inline constexpr std::string_view UNSUPPORTED_PLATFORM = "unsupported_platform";
// The desktop flow's callback server could not start.
inline constexpr std::string_view LOOPBACK_UNAVAILABLE = "loopback_unavailable";

Json success_result(const std::string& code, const std::string& code_verifier,
                    const std::string& redirect_uri);
Json error_result(std::string_view error);

}  // namespace tarnwick::signin
