/*
 * Builds replies and writes them out as HTTP/1.1 bytes. The factories start from a default
 * ScriptedReply and change only what differs, and after() adds a delay to a copy.
 * http_response_bytes() looks only at the `raw` action: the delay, `hang` and `close` must be
 * handled by its caller, since a hang or close reply would come out as an ordinary 200 with an
 * empty body.
 */
#include <testsupport/fakeserver/scripted_reply.h>

namespace testsupport {

const char* reason_phrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 205:
      return "Reset Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    // Codes without an entry still get a phrase: 304 is sent as "HTTP/1.1 304 Status".
    default:
      return "Status";
  }
}

ScriptedReply ScriptedReply::json(int status, const nlohmann::ordered_json& body) {
  ScriptedReply r;
  r.status = status;
  r.body = body.dump();
  return r;
}

ScriptedReply ScriptedReply::text(int status, std::string body, std::string content_type) {
  ScriptedReply r;
  r.status = status;
  r.body = std::move(body);
  r.content_type = std::move(content_type);
  return r;
}

ScriptedReply ScriptedReply::html(int status, std::string body) {
  return text(status, std::move(body), "text/html; charset=utf-8");
}

ScriptedReply ScriptedReply::empty(int status) {
  ScriptedReply r;
  r.status = status;
  // An empty type makes http_response_bytes() leave out the Content-Type line.
  r.content_type.clear();
  return r;
}

ScriptedReply ScriptedReply::redirect(int status, std::string location) {
  ScriptedReply r = empty(status);
  r.headers.emplace_back("Location", std::move(location));
  return r;
}

ScriptedReply ScriptedReply::hang() {
  ScriptedReply r;
  r.action = Action::hang;
  return r;
}

ScriptedReply ScriptedReply::close() {
  ScriptedReply r;
  r.action = Action::close;
  return r;
}

ScriptedReply ScriptedReply::raw(std::string bytes) {
  ScriptedReply r;
  r.action = Action::raw;
  r.body = std::move(bytes);
  return r;
}

// Works on a copy, so one reply can be reused with several delays. A second call replaces the
// delay and does not add to it.
ScriptedReply ScriptedReply::after(std::chrono::milliseconds wait) const {
  ScriptedReply r = *this;
  r.delay = wait;
  return r;
}

std::string http_response_bytes(const ScriptedReply& reply) {
  if (reply.action == ScriptedReply::Action::raw) return reply.body;
  // 204, 205 and 304 carry no body on the wire.
  const bool bodiless = reply.status == 204 || reply.status == 205 || reply.status == 304;
  // The conditional yields a temporary string, which the const reference keeps alive until the
  // function returns.
  const std::string& body = bodiless ? std::string() : reply.body;
  std::string out =
      "HTTP/1.1 " + std::to_string(reply.status) + " " + reason_phrase(reply.status) + "\r\n";
  if (!reply.content_type.empty() && !bodiless) {
    out += "Content-Type: " + reply.content_type + "\r\n";
  }
  // Counted after the body was dropped, so a 204 built with text announces 0. A client on a
  // kept-open connection finds the end of the answer by this number.
  out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
  out += "\r\n";
  out += body;
  return out;
}

}  // namespace testsupport
