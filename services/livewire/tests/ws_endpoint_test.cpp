/*
 * Checks the pure functions that build WebSocket addresses and handshake headers from an HTTP
 * base, a path and the session's values. The address tests compare whole strings, so the order of
 * query keys, the escaping and the slashes are all fixed here.
 */
#include <services/livewire/ws_endpoint.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace livewire {
namespace {

// https in any case gives wss, and every other scheme, or none, gives ws. Trailing slashes go
// first, then one final api segment, matched by exact case: /api/api keeps one and /API stays.
// Query and fragment are dropped, as are parameters on the last segment, while those on an earlier
// segment remain.
TEST(WsEndpoint, BaseConversion) {
  const struct {
    const char* http;
    const char* ws;
  } cases[] = {
      {"https://game.example.com/api", "wss://game.example.com"},
      {"HTTPS://game.example.com/api/", "wss://game.example.com"},
      {"http://127.0.0.1:8000/api", "ws://127.0.0.1:8000"},
      {"https://h", "wss://h"},
      {"https://h///", "wss://h"},
      {"https://h/api//", "wss://h"},
      {"https://h/game/api/", "wss://h/game"},
      {"https://h/api/api", "wss://h/api"},
      {"https://h/myapi", "wss://h/myapi"},
      {"https://h/apis/", "wss://h/apis"},
      {"https://h/API", "wss://h/API"},
      {"https://h/game/", "wss://h/game"},
      {"https://u:p@h:8443/api?x=1#f", "wss://u:p@h:8443"},
      {"https://h/game;v=1/api", "wss://h/game;v=1"},
      {"https://h/game/api;v=1", "wss://h/game"},
      {"ftp://h/api", "ws://h"},
      {"h/api", "ws://h"},
  };
  for (const auto& c : cases) EXPECT_EQ(http_base_to_ws_base(c.http), c.ws) << c.http;
}

TEST(WsEndpoint, FormEncoding) {
  // A space becomes a plus sign, and the suit's three UTF-8 bytes are escaped one by one.
  EXPECT_EQ(form_encode({{"a b", "x/y?&=+"}, {"k", "-_.~"}, {"s", "\xe2\x99\xa0"}}),
            "a+b=x%2Fy%3F%26%3D%2B&k=-_.~&s=%E2%99%A0");
  EXPECT_EQ(form_encode({{"empty", ""}}), "empty=");
}

TEST(WsEndpoint, PresenceAddress) {
  EXPECT_EQ(
      presence_url("https://g.example/api", "/ws/presence/", std::string("s 1"), "dev-1", "zh-hans",
                   1700000000),
      "wss://g.example/ws/presence/?session_id=s+1&device_id=dev-1&lang=zh-hans&ts=1700000000");
  // Every key goes out, empty or not.
  EXPECT_EQ(presence_url("http://127.0.0.1:9/api", " ws/p ", std::nullopt, "", "", 5),
            "ws://127.0.0.1:9/ws/p?session_id=&device_id=&lang=&ts=5");
  try {
    // Only whitespace counts as empty once trimmed.
    presence_url("https://g/api", " \t ", std::nullopt, "d", "en", 1);
    ADD_FAILURE() << "an empty path was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "PresenceWS ws_path is empty. Expected something like '/ws/presence/'");
  }
}

TEST(WsEndpoint, TableAddress) {
  EXPECT_EQ(table_url("https://g/api", "/ws/gametable/{table_id}/", "42", "en", 7),
            "wss://g/ws/gametable/42/?table_id=42&lang=en&ts=7");
  // A path without the placeholder is used as it stands, and the id still goes into the query.
  EXPECT_EQ(table_url("https://g/api", "/ws/gametable/42/", "42", "", 7),
            "wss://g/ws/gametable/42/?table_id=42&lang=&ts=7");
  // Doubled braces stand for literal ones. An unknown name, an unclosed brace and a lone closing
  // brace each throw.
  EXPECT_EQ(expand_table_path("/t/{{x}}/{table_id}", "9"), "/t/{x}/9");
  EXPECT_THROW(expand_table_path("/t/{seat}/", "9"), std::invalid_argument);
  EXPECT_THROW(expand_table_path("/t/{table_id/", "9"), std::invalid_argument);
  EXPECT_THROW(expand_table_path("/t/}", "9"), std::invalid_argument);
  try {
    table_url("https://g/api", "", "42", "en", 1);
    ADD_FAILURE() << "an empty path was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(),
                 "GameTableWS ws_path_tpl is empty. Expected like '/ws/gametable/{table_id}/'");
  }
}

TEST(WsEndpoint, HandshakeHeaders) {
  EXPECT_EQ(ws_headers("tok", "en"),
            (HeaderPairs{{"Authorization", "Bearer tok"}, {"Accept-Language", "en"}}));
  // An empty token leaves the Authorization header out altogether, instead of sending a bare
  // Bearer.
  EXPECT_EQ(ws_headers("", "zh-hans"), (HeaderPairs{{"Accept-Language", "zh-hans"}}));
  EXPECT_TRUE(ws_headers("", "").empty());
}

}  // namespace
}  // namespace livewire
