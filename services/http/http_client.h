// The one HTTP layer of the program: blocking, thread-safe calls over Qt Network, used by the token
// manager, the API client and the shell's plain requests. A QNetworkAccessManager lives on a worker
// thread owned by the client; callers on any thread (except that worker) block until the answer,
// the time-out or a network failure. TLS is always verified against the configured CA bundle; plain
// http is accepted only for loopback hosts (a development or test server).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace services::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method = "GET";  // GET, POST, PUT, PATCH, DELETE
  std::string url;
  Headers headers;   // sent in this order
  std::string body;  // raw bytes (JSON text, or a multipart body built by the caller)
  std::chrono::milliseconds timeout{10000};
};

enum class Failure {
  none,         // an HTTP answer arrived (any status)
  timeout,      // no complete answer within the request's time-out
  network,      // refused, unreachable, DNS, connection closed without an answer
  tls,          // certificate or handshake failure
  bad_request,  // the request itself was refused before sending (bad URL, plain http off loopback)
};

struct Response {
  int status = 0;  // 0 when no HTTP answer arrived
  std::string body;
  Headers headers;
  Failure failure = Failure::none;
  std::string error;  // a short reason when failure != none; never contains request headers or body

  bool answered() const { return failure == Failure::none; }
  bool ok() const { return answered() && status >= 200 && status < 300; }
  // The value of a response header, case-insensitive; empty when absent.
  std::string header(const std::string& name) const;
};

struct Options {
  std::string ca_bundle_path;  // PEM file; empty: the system's default CAs
  std::chrono::milliseconds default_timeout{10000};
};

// Needs a QCoreApplication in the process (Qt delivers no event without one): until one exists,
// send() fails at once with status 0 and says so.
class HttpClient {
 public:
  explicit HttpClient(Options options = {});
  ~HttpClient();  // stops and joins the worker thread
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Blocking and thread-safe. Never throws for network conditions: they come back as a Response
  // with status 0 and a failure kind.
  Response send(const Request& request);

  void set_ca_bundle(const std::string& path);

 private:
  class Worker;
  std::unique_ptr<Worker> worker_;
};

// True for a URL whose host is 127.0.0.0/8, ::1 or "localhost".
bool is_loopback_url(const std::string& url);

}  // namespace services::http
