// The two steps before a connection attempt: the token check (both channels) and the activation
// of a device session (the presence channel). Blocking; they run on the channel thread.
#pragma once

#include <services/backendlink/backendlink.h>
#include <services/livewire/channel_core.h>

#include <optional>
#include <string>

namespace livewire {

// Usable when the token manager has a usable access token afterwards. When it has none, only a
// token manager that holds no refresh token any more (none was stored, or the server refused it
// and the pair was cleared) means refused; one that kept its pair could not reach the server.
TokenCheck check_channel_token(backendlink::TokenSource& tokens);

// What an activation answer gives: the value written to the API client's session id (written
// even when it is empty or missing, unless the answer was a refusal) and the session to use.
struct ActivationReading {
  bool write_client = false;
  std::optional<std::string> client_session_id;
  std::optional<std::string> session_id;  // a non-empty text, or none
};

// Refused when the body is no record, its "ok" is exactly false, or the status is 400 or more.
ActivationReading read_activation(const backendlink::ApiResponse& answer);

// Activates a device session for `device_id`; the new session id, or none. Never throws.
std::optional<std::string> activate_channel_session(backendlink::Backendlink& api_client,
                                                    const std::string& device_id);

}  // namespace livewire
