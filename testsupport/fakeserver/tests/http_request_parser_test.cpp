/*
 * Feeds raw request text to parse_http_request, with no socket, and checks when it answers
 * complete, incomplete or bad. A complete answer also tells how many bytes it used, so that a
 * caller can cut them off and parse what follows.
 */
#include <testsupport/fakeserver/http_request_parser.h>

#include <gtest/gtest.h>

#include <string>

namespace testsupport {
namespace {

using Status = ParseResult::Status;

TEST(HttpRequestParser, ReadsOneRequestAndLeavesTheNext) {
  const std::string first =
      "POST /api/login/?x=1 HTTP/1.1\r\nHost: a\r\nContent-Type: application/json\r\n"
      "Content-Length: 7\r\n\r\n{\"a\":1}";
  const std::string buffer = first + "GET /health/ HTTP/1.1\r\n\r\n";
  const ParseResult r = parse_http_request(buffer);
  ASSERT_EQ(r.status, Status::complete);
  // The body is exactly 7 bytes, so parsing must stop there and not run into the following GET.
  EXPECT_EQ(r.consumed, first.size());
  EXPECT_EQ(r.request.method, "POST");
  EXPECT_EQ(r.request.target, "/api/login/?x=1");
  EXPECT_EQ(r.request.path, "/api/login/");
  EXPECT_EQ(r.request.query, "x=1");
  EXPECT_EQ(r.request.header("content-type"), "application/json");
  EXPECT_EQ(r.request.body, "{\"a\":1}");
  const ParseResult next = parse_http_request(std::string_view(buffer).substr(r.consumed));
  ASSERT_EQ(next.status, Status::complete);
  EXPECT_EQ(next.request.path, "/health/");
  EXPECT_TRUE(next.request.body.empty());
}

TEST(HttpRequestParser, WaitsForTheWholeRequest) {
  // The first text lacks the blank line that ends the headers; the second has it, but only 5 of
  // the 10 promised body bytes.
  for (const std::string partial : {"GET /health/ HTTP/1.1\r\nHost: a\r\n",
                                    "POST /x/ HTTP/1.1\r\nContent-Length: 10\r\n\r\n12345"}) {
    EXPECT_EQ(parse_http_request(partial).status, Status::incomplete) << partial;
  }
}

TEST(HttpRequestParser, RefusesJunk) {
  // Every text ends its header block, so waiting for more bytes cannot be the right answer. The
  // last three are refused on their headers alone.
  for (const std::string junk :
       {"\x16\x03\x01 hello\r\n\r\n", "GET\r\n\r\n", "GET health HTTP/1.1\r\n\r\n",
        "GET /a/ FTP/1.0\r\n\r\n", "GET /a/ HTTP/1.1\r\nno colon here\r\n\r\n",
        "POST /a/ HTTP/1.1\r\nContent-Length: -4\r\n\r\n",
        "POST /a/ HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n",
        "POST /a/ HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"}) {
    EXPECT_EQ(parse_http_request(junk).status, Status::bad) << junk;
  }
  // With no line end in sight this would otherwise look incomplete, and a reader would go on
  // buffering.
  EXPECT_EQ(parse_http_request(std::string(MAX_HEADER_BYTES + 1, 'a')).status, Status::bad);
}

TEST(HttpRequestParser, TellsAWebsocketUpgrade) {
  const ParseResult r = parse_http_request(
      "GET /ws/presence/ HTTP/1.1\r\nUpgrade: WebSocket\r\nConnection: Upgrade\r\n\r\n");
  ASSERT_EQ(r.status, Status::complete);
  EXPECT_TRUE(r.request.wants_websocket());
}

}  // namespace
}  // namespace testsupport
