// The one HTTP layer of the program: blocking, thread-safe calls over Qt Network, used by the token
// manager, the API client, the shell's plain requests and the images of web addresses. A
// QNetworkAccessManager lives on a worker thread owned by the client; callers on any thread but the
// GUI thread and that worker block until the answer, the time-out or a network failure. TLS is
// always verified against the configured CA bundle; plain http is accepted only for loopback hosts
// (a development or test server); a redirect is followed only to the same scheme, host and port.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QNetworkAccessManager;
class QObject;

namespace services::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method = "GET";  // GET, POST, PUT, PATCH, DELETE
  std::string url;
  Headers headers;   // sent in this order
  std::string body;  // raw bytes (JSON text, or a multipart body built by the caller)
  std::chrono::milliseconds timeout{10000};
  std::size_t max_body_bytes = 0;  // 0: no limit; a longer answer fails as too_large
};

enum class Failure {
  none,         // an HTTP answer arrived (any status)
  timeout,      // no complete answer within the request's time-out
  network,      // refused, unreachable, DNS, connection closed without an answer
  tls,          // certificate or handshake failure
  bad_request,  // refused before sending (bad URL, plain http off loopback, the GUI thread) or a
                // redirect to another origin
  stopped,      // the client was stopped before the answer came
  too_large,    // the answer's body passed the request's max_body_bytes
};

struct Response {
  int status = 0;  // 0 when no HTTP answer arrived
  std::string body;
  Headers headers;
  Failure failure = Failure::none;
  std::string error;  // a short reason when failure != none; never contains request headers or body
  bool redirected = false;  // the answer came from where a (same-origin) redirect pointed

  bool answered() const { return failure == Failure::none; }
  bool ok() const { return answered() && status >= 200 && status < 300; }
  // The value of a response header, case-insensitive; empty when absent.
  std::string header(const std::string& name) const;
};

struct Options {
  std::string ca_bundle_path;  // PEM file; empty: the system's default CAs
  std::chrono::milliseconds default_timeout{10000};
  // Makes each network manager of the worker, on the worker thread, as a child of `parent`;
  // empty: Qt's own. A fuzz target gives one whose replies it scripts, below any socket.
  std::function<QNetworkAccessManager*(QObject* parent)> network_manager{};
};

// Needs a QCoreApplication in the process (Qt delivers no event without one): while there is none,
// send() fails at once with status 0 and says so.
class HttpClient {
 public:
  explicit HttpClient(Options options = {});
  ~HttpClient();  // stop()
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Blocking and thread-safe. Never throws for network conditions: they come back as a Response
  // with status 0 and a failure kind. On the GUI thread (the thread of a QGuiApplication) it
  // refuses at once, with bad_request, and sends nothing.
  Response send(const Request& request);
  // Sends without waiting, from any thread; `on_done` runs exactly once, on the client's worker
  // thread (or on the calling thread when the request is refused at once or the client stops), so
  // it must be short and must not block. An exception it throws is logged.
  void send_async(const Request& request, std::function<void(Response)> on_done);

  // Ends every request in flight at once with Failure::stopped, refuses every later one, and
  // joins the worker thread. Idempotent; not for the worker thread itself.
  void stop();

  void set_ca_bundle(const std::string& path);

 private:
  class Worker;
  std::unique_ptr<Worker> worker_;
};

// True for a URL whose host is 127.0.0.0/8, ::1 or "localhost".
bool is_loopback_url(const std::string& url);

}  // namespace services::http
