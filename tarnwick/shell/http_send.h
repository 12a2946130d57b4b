// The one way the shell's plain requests (health, version, install ping) reach the network: a
// blocking call with the HTTP layer's request and response, so tests can answer it themselves.
#pragma once

#include <services/http/http_client.h>

#include <functional>

namespace tarnwick::shell {

using HttpSend = std::function<services::http::Response(const services::http::Request&)>;

// Sends through a client that outlives every call of the returned function.
HttpSend send_through(services::http::HttpClient& client);

}  // namespace tarnwick::shell
