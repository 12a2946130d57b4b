/*
 * Decides what one request to the sign-in callback means and builds the bytes that answer it. A
 * server passes the received head to parse_request_head, the target to decide_loopback_request,
 * and the resulting status and page to http_answer. The functions share no state and do no input
 * or output, so the caller keeps the buffer and remembers the decision.
 */
#include <tarnwick/signin/loopback_callback.h>
#include <tarnwick/signin/url_form.h>

namespace tarnwick::signin {

namespace {

struct PageText {
  const char* chinese;
  const char* english;
};

constexpr PageText CANCELLED_PAGE{"登录取消或失败。您可以关闭此窗口。",
                                  "Login canceled or failed. You can close this window."};
constexpr PageText STATE_MISMATCH_PAGE{"状态不匹配。请关闭此窗口并重试。",
                                       "State mismatch. Please close this window and try again."};
constexpr PageText MISSING_CODE_PAGE{"缺少授权代码。请重试。",
                                     "Missing authorization code. Please try again."};
// The page goes out before the code is exchanged: it cannot tell whether the sign-in succeeds.
constexpr PageText COMPLETE_PAGE{"您现在可以关闭此浏览器窗口。",
                                 "You can close this browser window now."};

std::string text_of(const PageText& t, bool chinese) { return chinese ? t.chinese : t.english; }

// Covers the statuses in use; a new one needs its own case or it goes out as "Error".
const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 413:
      return "Request Too Large";
    case 501:
      return "Not Implemented";
    default:
      return "Error";
  }
}

}  // namespace

LoopbackDecision decide_loopback_request(std::string_view target, std::string_view expected_state,
                                         bool chinese) {
  LoopbackDecision d;
  // Without a '?' this is npos, and substr(0, npos) keeps the whole target, so a bare "/callback"
  // still passes the path test.
  const auto question = target.find('?');
  // Only the provider's redirect carries the attempt's state; anything else any program on this
  // machine may send is refused and the attempt waits on.
  if (target.substr(0, question) != LOOPBACK_CALLBACK_PATH) {
    d.status = 400;
    return d;
  }
  const auto query = parse_query(question == std::string_view::npos ? std::string_view()
                                                                    : target.substr(question + 1));
  const auto state = query.find("state");
  // An empty expected state matches nothing, so an attempt without a state cannot be completed by
  // a request that lacks one too.
  const bool state_matches =
      !expected_state.empty() && state != query.end() && state->second == expected_state;
  const auto error = query.find("error");
  const auto code = query.find("code");
  // The error is tested before the code, so a redirect that carries both ends the attempt as
  // failed.
  if (error != query.end() && state_matches) {
    d.status = 200;
    d.error = error->second;
    d.page = callback_page("Done", text_of(CANCELLED_PAGE, chinese));
  } else if (!state_matches) {
    d.status = 400;
    d.page = callback_page("Error", text_of(STATE_MISMATCH_PAGE, chinese));
  } else if (code == query.end()) {
    // Although the status is 400, this decides the attempt: the state matched, so waiting for
    // another redirect would be pointless.
    d.status = 400;
    d.error = "missing_code";
    d.page = callback_page("Error", text_of(MISSING_CODE_PAGE, chinese));
  } else {
    d.status = 200;
    d.code = code->second;
    d.page = callback_page("Done", text_of(COMPLETE_PAGE, chinese));
  }
  return d;
}

// Nothing is escaped here, which is why the provider's error text goes into the decision and not
// into the page.
std::string callback_page(std::string_view title, std::string_view message) {
  std::string page = "<!doctype html>\n";
  page += "<html><head><meta charset=\"utf-8\"><title>" + std::string(title) + "</title></head>\n";
  page += "<body style=\"font-family: system-ui; padding: 24px;\">\n";
  page += "  <h3>" + std::string(message) + "</h3>\n";
  page += "</body></html>";
  return page;
}

std::string http_answer(int status, std::string_view page) {
  std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
  // With a page the length counts bytes, as HTTP requires, not characters. A 204 must not carry a
  // Content-Length, so it gets neither header.
  if (!page.empty()) {
    answer += "Content-Type: text/html; charset=utf-8\r\n";
    answer += "Content-Length: " + std::to_string(page.size()) + "\r\n";
  } else if (status != 204) {
    answer += "Content-Length: 0\r\n";
  }
  answer += "Connection: close\r\n\r\n";
  answer += page;
  return answer;
}

std::optional<RequestLine> parse_request_head(std::string_view head) {
  if (head.find("\r\n\r\n") == std::string_view::npos) return std::nullopt;
  const std::string_view line = head.substr(0, head.find("\r\n"));
  const auto first = line.find(' ');
  const auto last = line.rfind(' ');
  // Refuses a line with no space, with a single one, or with an empty method. In "GET
  // /callback?code=x HTTP/1.1" the spaces are at 3 and 20, so the target is the 16 characters from
  // 4.
  if (first == std::string_view::npos || first == last || first == 0) return std::nullopt;
  if (line.substr(last + 1).substr(0, 5) != "HTTP/") return std::nullopt;
  RequestLine r;
  r.method = std::string(line.substr(0, first));
  r.target = std::string(line.substr(first + 1, last - first - 1));
  if (r.target.empty()) return std::nullopt;
  return r;
}

}  // namespace tarnwick::signin
