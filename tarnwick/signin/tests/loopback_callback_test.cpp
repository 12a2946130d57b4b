/*
 * Tests the logic of the loopback server without a socket: reading a request head, deciding on its
 * target, and building the page and the HTTP answer. The decision compares the target's state with
 * the expected one and holds a status, a page and, once the attempt is decided, a code or an
 * error.
 */
#include <tarnwick/signin/loopback_callback.h>

#include <gtest/gtest.h>

namespace {

using namespace tarnwick::signin;

// What one target must lead to. With neither code nor error the attempt is not decided, and a null
// title stands for an empty page.
struct CallbackCase {
  const char* target;
  int status;
  const char* code;   // nullptr: none
  const char* error;  // nullptr: none
  const char* title;
};

TEST(LoopbackCallback, DecidesEachRequest) {
  // The expected state is "S1", so "S", a mere prefix of it, is refused like "S2". "/callbacks"
  // shows that the path is compared whole. An empty code counts as missing, and an error wins over
  // a code sent along with it.
  const CallbackCase cases[] = {
      // Refused without a decision: the attempt waits for the real redirect.
      {"/", 400, nullptr, nullptr, nullptr},
      {"/favicon.ico", 400, nullptr, nullptr, nullptr},
      {"/callbacks?code=c&state=S1", 400, nullptr, nullptr, nullptr},
      {"/callback?code=c0de&state=S1", 200, "c0de", nullptr, "Done"},
      {"/callback?state=S1&code=4%2F0AX", 200, "4/0AX", nullptr, "Done"},
      {"/callback?code=c0de&state=S2", 400, nullptr, nullptr, "Error"},
      {"/callback?code=c0de&state=S", 400, nullptr, nullptr, "Error"},
      {"/callback?code=c0de", 400, nullptr, nullptr, "Error"},
      {"/callback?code=c0de&state=", 400, nullptr, nullptr, "Error"},
      {"/callback?state=S1", 400, nullptr, "missing_code", "Error"},
      {"/callback?state=S1&code=", 400, nullptr, "missing_code", "Error"},
      {"/callback?error=access_denied&state=S1", 200, nullptr, "access_denied", "Done"},
      {"/callback?error=access_denied&state=S1&code=c", 200, nullptr, "access_denied", "Done"},
      // The provider's error counts only with the right state.
      {"/callback?error=%3Cb%3Epwned%3C%2Fb%3E&state=bad", 400, nullptr, nullptr, "Error"},
      {"/callback?error=access_denied", 400, nullptr, nullptr, "Error"},
  };
  for (const auto& c : cases) {
    const LoopbackDecision d = decide_loopback_request(c.target, "S1", false);
    EXPECT_EQ(d.status, c.status) << c.target;
    EXPECT_EQ(d.code.has_value(), c.code != nullptr) << c.target;
    if (c.code) {
      EXPECT_EQ(*d.code, c.code) << c.target;
    }
    EXPECT_EQ(d.error.has_value(), c.error != nullptr) << c.target;
    if (c.error) {
      EXPECT_EQ(*d.error, c.error) << c.target;
    }
    // Requests for other paths get an empty body, while a refused callback still gets a page to
    // show.
    EXPECT_EQ(d.page.empty(), c.title == nullptr) << c.target;
    if (c.title) {
      // Matched together with the opening tag, so that the word elsewhere in the page does not
      // count.
      EXPECT_NE(d.page.find(std::string("<title>") + c.title), std::string::npos);
    }
  }
}

TEST(LoopbackCallback, PagesAreFiveLinesInTheLanguageOfTheMoment) {
  // Compared whole, so any change to the markup shows here. The page ends without a line break.
  EXPECT_EQ(decide_loopback_request("/callback?code=c&state=S", "S", false).page,
            "<!doctype html>\n"
            "<html><head><meta charset=\"utf-8\"><title>Done</title></head>\n"
            "<body style=\"font-family: system-ui; padding: 24px;\">\n"
            "  <h3>You can close this browser window now.</h3>\n"
            "</body></html>");
  // The last argument chooses Chinese. The state is right and the code missing, so this is the
  // page for a missing code.
  const auto cn = decide_loopback_request("/callback?state=S", "S", true);
  EXPECT_NE(cn.page.find("<h3>缺少授权代码。请重试。</h3>"), std::string::npos);
  EXPECT_NE(decide_loopback_request("/callback?error=x&state=S", "S", true)
                .page.find("登录取消或失败。您可以关闭此窗口。"),
            std::string::npos);
}

TEST(LoopbackCallback, TheAnswerCountsTheBytesOfThePage) {
  // Chinese on purpose: the five characters take 15 bytes in UTF-8. std::string::size() counts
  // bytes, so page.size() is the length that the header must give.
  const std::string page = callback_page("Done", "登录完成。");
  const std::string answer = http_answer(200, page);
  EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_NE(answer.find("Content-Type: text/html; charset=utf-8\r\n"), std::string::npos);
  EXPECT_NE(answer.find("Content-Length: " + std::to_string(page.size()) + "\r\n"),
            std::string::npos);
  // The + 4 skips the "\r\n\r\n" that ends the headers, which leaves the body.
  EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), page);
  // An empty body brings neither a Content-Type nor a Content-Length.
  EXPECT_EQ(http_answer(204, ""), "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
}

TEST(LoopbackCallback, ReadsTheRequestLineOfACompleteHead) {
  const auto r = parse_request_head("GET /callback?code=1 HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->method, "GET");
  EXPECT_EQ(r->target, "/callback?code=1");
  // Without the closing blank line the head is not complete yet. The next two are complete but
  // have a bad request line: one has a single word, the other a protocol that is not HTTP.
  EXPECT_FALSE(parse_request_head("GET /callback HTTP/1.1\r\nHost: x\r\n"));
  EXPECT_FALSE(parse_request_head("garbage\r\n\r\n"));
  EXPECT_FALSE(parse_request_head("GET /x SPDY\r\n\r\n"));
}

}  // namespace
