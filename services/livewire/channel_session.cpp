/*
 * Prepares a connection attempt by checking the token and, where a session is needed, activating
 * one and handing its id to the API client. A std::exception from either step becomes a result and
 * a warning, so the caller's reconnect loop goes on.
 */
#include <services/livewire/channel_session.h>
#include <tarnlog/logger.h>

#include <exception>

namespace livewire {

TokenCheck check_channel_token(backendlink::TokenSource& tokens) {
  try {
    if (tokens.refresh_if_needed()) return TokenCheck::usable;
    return tokens.refresh_token().empty() ? TokenCheck::refused : TokenCheck::unavailable;
  } catch (const std::exception& e) {
    TARN_LOG_WARN("The token check before a channel connection failed: {}", e.what());
    return TokenCheck::unavailable;
  }
}

ActivationReading read_activation(const backendlink::ApiResponse& answer) {
  ActivationReading reading;
  const backendlink::Json& body = answer.json();
  if (!body.is_object()) return reading;
  // Just a boolean false refuses here; a missing "ok" or one of another type passes.
  if (const auto ok = body.find("ok"); ok != body.end() && ok->is_boolean() && !ok->get<bool>())
    return reading;
  if (answer.status_code >= 400) return reading;
  // An answer of {"ok": true, "session_id": ""} sets write_client and an empty client_session_id
  // but leaves session_id without a value, so the client is written while the caller gets no
  // session.
  reading.write_client = true;
  if (const auto id = body.find("session_id"); id != body.end() && id->is_string())
    reading.client_session_id = id->get<std::string>();
  if (reading.client_session_id && !reading.client_session_id->empty())
    reading.session_id = reading.client_session_id;
  return reading;
}

std::optional<std::string> activate_channel_session(backendlink::Backendlink& api_client,
                                                    const std::string& device_id) {
  try {
    const ActivationReading reading = read_activation(api_client.activate_session(device_id));
    if (reading.write_client) api_client.set_session_id(reading.client_session_id);
    return reading.session_id;
  } catch (const std::exception& e) {
    TARN_LOG_WARN("Session activation for the presence channel failed: {}", e.what());
    return std::nullopt;
  }
}

}  // namespace livewire
