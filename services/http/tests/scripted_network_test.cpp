// The scripted replies of the fast answer targets stand in for Qt's own: one answer, sent by the
// loopback server through Qt's HTTP parser and played by the scripted network below the same
// client, reaches the caller as the same response (status, body, headers, failure).
#include <services/http/fuzz/scripted_network.h>
#include <services/http/http_client.h>
#include <services/http/tests/loopback_server.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace services::http {
namespace {

using namespace std::chrono_literals;
using Served = testing::ScriptedAnswer;
using Played = scripted::ScriptedAnswer;

// The head the loopback server writes for an answer.
Headers served_head(const Served& a) {
  Headers headers = a.headers;
  headers.emplace_back("Content-Length", std::to_string(a.body.size()));
  headers.emplace_back("Connection", "close");
  return headers;
}

bool redirects(const Served& a) {
  for (const auto& [name, value] : a.headers)
    if (name == "Location") return true;
  return false;
}

// The loopback server's answers as the scripted network plays them: those with a Location are
// redirects; the answer after them is never reached when the client refuses the last.
Played as_played(const std::vector<Served>& served) {
  Played played;
  for (const Served& a : served) {
    if (redirects(a)) {
      played.redirects.push_back({a.status, "Scripted", served_head(a)});
      continue;
    }
    played.status = a.status;
    played.reason = "Scripted";
    played.headers = served_head(a);
    played.body = a.body;
    played.pieces = {3, 1, 5};
    if (a.action == Served::Action::close) played.ending = scripted::Ending::closed_before_head;
  }
  return played;
}

TEST(ScriptedNetwork, AnswersAsQtsOwnReplies) {
  struct Case {
    const char* what;
    std::string method;
    std::vector<Served> served;
  };
  const std::string json = R"({"a": [1, 2, 3], "b": "text"})";
  const std::vector<Case> cases = {
      {"a record with repeated headers",
       "GET",
       {{200,
         json,
         {{"Content-Type", "application/json"},
          {"X-Note", "first"},
          {"Set-Cookie", "a=1"},
          {"x-note", "second"},
          {"Set-Cookie", "b=2"},
          {"X-Empty", ""}},
         {},
         {}}}},
      {"a refusal with a body",
       "POST",
       {{404, "missing", {{"Content-Type", "text/html"}}, {}, {}}}},
      {"no content", "POST", {{204, "", {}, {}, {}}}},
      {"a server error", "GET", {{503, "busy", {}, {}, {}}}},
      {"a redirect followed on the origin",
       "GET",
       {{302, "", {{"Location", "/moved/"}}, {}, {}}, {200, json, {}, {}, {}}}},
      {"a 307 of a request sent once", "POST", {{307, "", {{"Location", "/moved/"}}, {}, {}}}},
      {"a redirect away from the origin",
       "GET",
       {{301, "", {{"Location", "http://elsewhere.example/"}}, {}, {}}}},
      {"a close before the answer", "POST", {Served::close()}},
  };
  testing::LoopbackServer server;
  HttpClient real;
  auto board = std::make_shared<scripted::ScriptBoard>();
  HttpClient played(scripted::scripted_options(board));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.script(c.served);
    board->play(as_played(c.served));
    const Request request{c.method, server.url("/thing/"), {}, R"({"k": "v"})", 5s, 4096};
    const Response want = real.send(request);
    const Response got = played.send(request);
    EXPECT_EQ(got.failure, want.failure) << want.error;
    EXPECT_EQ(got.status, want.status);
    EXPECT_EQ(got.body, want.body);
    EXPECT_EQ(got.headers, want.headers);
    EXPECT_EQ(got.redirected, want.redirected);
    ASSERT_EQ(board->sent().size(), 1u);
    EXPECT_EQ(board->sent().front().verb, c.method);
  }
}

}  // namespace
}  // namespace services::http
