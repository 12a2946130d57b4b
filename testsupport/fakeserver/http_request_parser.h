// A small HTTP/1.1 request parser for the fake game server: it reads one request (request line,
// headers, a Content-Length body) from the front of a buffer, so a connection can keep the rest
// for the next request or hand an upgrade handshake to a websocket server untouched.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;
  std::string target;  // path and query as sent
  std::string path;    // target without the query
  std::string query;   // after "?", without it
  HeaderList headers;  // in the order received
  std::string body;

  // The value of a header, case-insensitive; empty when absent.
  std::string header(std::string_view name) const;
  bool wants_websocket() const;
};

struct ParseResult {
  enum class Status { incomplete, complete, bad };
  Status status = Status::incomplete;
  HttpRequest request;       // when complete
  std::size_t consumed = 0;  // bytes of the buffer that made up the request
  std::string error;         // when bad
};

inline constexpr std::size_t MAX_HEADER_BYTES = 64 * 1024;
inline constexpr std::size_t MAX_BODY_BYTES = 32 * 1024 * 1024;

// Reads the first request of `buffer`. Incomplete until the whole header block and body are there.
ParseResult parse_http_request(std::string_view buffer);

bool iequals(std::string_view a, std::string_view b);

}  // namespace testsupport
