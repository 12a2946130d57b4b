// Which URLs the HTTP layer sends to: https anywhere, plain http only to this machine; and where a
// redirect may lead: only to the origin (scheme, host and port) the request was sent to.
#pragma once

#include <string>

namespace services::http {

// Empty when the URL may be sent; otherwise a short reason for refusing it.
std::string url_refusal(const std::string& url);

// True when `to` (absolute, or relative to `from`) has the scheme, host and port of `from`, the
// default port of the scheme counting as given.
bool same_origin(const std::string& from, const std::string& to);

}  // namespace services::http
