// Which URLs the HTTP layer sends to: https anywhere, plain http only to this machine.
#pragma once

#include <string>

namespace services::http {

// Empty when the URL may be sent; otherwise a short reason for refusing it.
std::string url_refusal(const std::string& url);

}  // namespace services::http
