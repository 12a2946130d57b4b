// What the fake game server does with one request: answer (status, body, headers, after a delay),
// hang (never answer, keep the connection open), close the connection without an answer, or
// write raw bytes that are no HTTP answer and close.
#pragma once

#include <testsupport/fakeserver/http_request_parser.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

namespace testsupport {

struct ScriptedReply {
  enum class Action { answer, hang, close, raw };

  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  HeaderList headers;
  std::chrono::milliseconds delay{0};  // before the answer (or the close) goes out
  Action action = Action::answer;

  static ScriptedReply json(int status, const nlohmann::ordered_json& body);
  static ScriptedReply text(int status, std::string body,
                            std::string content_type = "text/plain; charset=utf-8");
  // An error page where the client expects JSON (a proxy or a misconfigured server).
  static ScriptedReply html(int status,
                            std::string body = "<html><body><h1>Bad Gateway</h1></body></html>");
  static ScriptedReply empty(int status);
  // A redirect (301, 302, 303, 307 or 308) to `location`, which may be another server's address.
  static ScriptedReply redirect(int status, std::string location);
  static ScriptedReply hang();
  static ScriptedReply close();
  // `bytes` as they stand (junk, or a hand-made answer), then the connection is closed.
  static ScriptedReply raw(std::string bytes);

  ScriptedReply after(std::chrono::milliseconds wait) const;
};

// The bytes of an answer, as written on the wire.
std::string http_response_bytes(const ScriptedReply& reply);

// The reason phrase of an HTTP status line ("Not Found" for 404).
const char* reason_phrase(int status);

}  // namespace testsupport
