// What the loopback server of desktop sign-in answers the browser: the decision on one request
// (the provider's redirect to "/callback", or anything else), the small HTML page in the user's
// language, and the HTTP answer around it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::signin {

inline constexpr std::string_view LOOPBACK_CALLBACK_PATH = "/callback";

struct LoopbackDecision {
  int status = 400;  // with neither code nor error nothing is decided and the server waits on
  std::string page;  // the HTML page; empty for 204
  std::optional<std::string> code;
  std::optional<std::string> error;  // an error key, or the provider's own error text
  bool decided() const { return code.has_value() || error.has_value(); }
};

// `target` is the request target ("/callback?code=...&state=..."). Only a callback with the
// attempt's state decides anything (its code, its "error", or "missing_code"); every other request
// is answered 400 and decides nothing, so no stray request can end the attempt.
LoopbackDecision decide_loopback_request(std::string_view target, std::string_view expected_state,
                                         bool chinese);

// The five-line page with its title and message (fixed texts, put in as they stand).
std::string callback_page(std::string_view title, std::string_view message);

// Status line, Content-Type and Content-Length (the UTF-8 byte count) for a page; 204 and other
// statuses without a page carry no body.
std::string http_answer(int status, std::string_view page);

struct RequestLine {
  std::string method;
  std::string target;
};

// The request line of a complete head (ended by an empty line); no value while the head is
// incomplete or when its first line is not "METHOD target HTTP/x".
std::optional<RequestLine> parse_request_head(std::string_view head);

}  // namespace tarnwick::signin
