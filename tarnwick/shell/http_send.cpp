/*
 * Wraps a client's send in a function holding only a reference to it.
 */
#include <tarnwick/shell/http_send.h>

namespace tarnwick::shell {

HttpSend send_through(services::http::HttpClient& client) {
  return [&client](const services::http::Request& request) { return client.send(request); };
}

}  // namespace tarnwick::shell
