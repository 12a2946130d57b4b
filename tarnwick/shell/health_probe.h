// The server health probe and the CA bundle set-up that every later request depends on.
#pragma once

#include <tarnwick/shell/environment.h>
#include <tarnwick/shell/http_send.h>

#include <chrono>
#include <functional>
#include <string>

namespace tarnwick::shell {

// True only for a 200 answer of site_base + "/health/" whose body is a JSON object with "status"
// equal to "ok". A failed request, another status, or a body that is no such object (a captive
// portal's page) is false. Never throws, logs nothing. Blocking: run it off the GUI thread.
bool is_connected(const HttpSend& send, const std::string& site_base,
                  std::chrono::milliseconds timeout = std::chrono::seconds(3));

// The system's CA certificate bundle; throws std::runtime_error when there is none.
std::string system_ca_bundle_path();

// Sets "SSL_CERT_FILE" to the bundle when it is absent; a failure is logged as
// "ensure_ca_bundle failed: ..." and returns normally.
void ensure_ca_bundle(Environment& env,
                      const std::function<std::string()>& bundle_path = system_ca_bundle_path);

}  // namespace tarnwick::shell
