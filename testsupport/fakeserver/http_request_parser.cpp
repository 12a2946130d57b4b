/*
 * Turns the front of a byte buffer into one request: it finds the blank line that ends the
 * headers, then reads the request line, the header lines and last the body. No state is kept
 * between calls, so after `incomplete` the caller comes back with a longer buffer and parsing
 * starts over. `consumed` is set only on `complete`. Each refusal goes through bad(), which drops
 * the half-filled request.
 */
#include <testsupport/fakeserver/http_request_parser.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace testsupport {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

ParseResult bad(std::string why) {
  ParseResult r;
  r.status = ParseResult::Status::bad;
  r.error = std::move(why);
  return r;
}

// The character set HTTP allows in methods and header names. A space fails, so "Host : x" is
// refused.
bool is_token(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '!' || c == '#' || c == '$' ||
           c == '%' || c == '&' || c == '\'' || c == '*' || c == '+' || c == '.' || c == '^' ||
           c == '`' || c == '|' || c == '~';
  });
}

}  // namespace

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The first match wins when a header is repeated. A header sent with an empty value looks the same
// as an absent one.
std::string HttpRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (iequals(key, name)) return value;
  }
  return {};
}

bool HttpRequest::wants_websocket() const { return iequals(header("Upgrade"), "websocket"); }

ParseResult parse_http_request(std::string_view buffer) {
  const std::size_t end = buffer.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    // Without this limit a peer that never sends the blank line would stay `incomplete` forever.
    if (buffer.size() > MAX_HEADER_BYTES) return bad("header block too large");
    return {};
  }
  if (end > MAX_HEADER_BYTES) return bad("header block too large");

  ParseResult result;
  HttpRequest& req = result.request;
  std::string_view head = buffer.substr(0, end);
  const std::size_t line_end = head.find("\r\n");
  const std::string_view request_line = head.substr(0, line_end);
  head = line_end == std::string_view::npos ? std::string_view{} : head.substr(line_end + 2);

  // First and last space: "GET /a b HTTP/1.1" gives the target "/a b", which the space check below
  // refuses. With a single space both positions are equal.
  const std::size_t sp1 = request_line.find(' ');
  const std::size_t sp2 = request_line.rfind(' ');
  if (sp1 == std::string_view::npos || sp2 == sp1) return bad("malformed request line");
  req.method = std::string(request_line.substr(0, sp1));
  req.target = std::string(request_line.substr(sp1 + 1, sp2 - sp1 - 1));
  const std::string_view version = request_line.substr(sp2 + 1);
  if (!is_token(req.method) || req.target.empty() || req.target.front() != '/' ||
      req.target.find(' ') != std::string::npos || version.substr(0, 5) != "HTTP/") {
    return bad("malformed request line");
  }
  const std::size_t q = req.target.find('?');
  req.path = req.target.substr(0, q);
  if (q != std::string::npos) req.query = req.target.substr(q + 1);

  while (!head.empty()) {
    const std::size_t eol = head.find("\r\n");
    const std::string_view line = head.substr(0, eol);
    head = eol == std::string_view::npos ? std::string_view{} : head.substr(eol + 2);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !is_token(line.substr(0, colon))) {
      return bad("malformed header line");
    }
    req.headers.emplace_back(std::string(line.substr(0, colon)),
                             std::string(trim(line.substr(colon + 1))));
  }

  // With no Content-Length the body counts as empty, so chunks would be read as the next request.
  if (!req.header("Transfer-Encoding").empty()) return bad("chunked bodies are not supported");
  std::size_t length = 0;
  if (const std::string cl = req.header("Content-Length"); !cl.empty()) {
    // The `ptr` check refuses trailing characters such as "12x"; a sign or an overflowing number
    // sets `ec`.
    const auto [ptr, ec] = std::from_chars(cl.data(), cl.data() + cl.size(), length);
    if (ec != std::errc{} || ptr != cl.data() + cl.size()) return bad("bad Content-Length");
    if (length > MAX_BODY_BYTES) return bad("body too large");
  }
  const std::size_t body_start = end + 4;
  // The blank line was found, so body_start is at most buffer.size() and the subtraction cannot
  // wrap.
  if (buffer.size() - body_start < length) return {};
  req.body = std::string(buffer.substr(body_start, length));
  result.consumed = body_start + length;
  result.status = ParseResult::Status::complete;
  return result;
}

}  // namespace testsupport
