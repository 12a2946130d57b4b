// The fake game server of the tests: every HTTP endpoint the client calls (API, token refresh and
// logout, health, version, install ping) on one loopback port, with in-memory accounts and
// tokens, scripted answers per endpoint and a record of every request. It runs on its own thread
// with its own event loop, so a client blocked on it never blocks it. Websocket channels join on
// the same port through set_upgrade_handler.
#pragma once

#include <testsupport/fakeserver/http_request_parser.h>
#include <testsupport/fakeserver/scripted_reply.h>
#include <testsupport/fakeserver/token_pair.h>

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTcpSocket;

namespace testsupport {

class FakeWorld;

struct RecordedRequest : HttpRequest {
  // The body parsed as JSON; a discarded value when it is not JSON.
  nlohmann::ordered_json json() const;
};

class FakeGameServer {
 public:
  // Called on the server thread with a socket whose handshake request is still unread (so a
  // QWebSocketServer::handleConnection can take it); the handler takes ownership of the socket.
  using UpgradeHandler = std::function<void(QTcpSocket* socket, const HttpRequest& handshake)>;
  // Called on the server thread, without the server's lock (so it may call with_world), for a
  // request no script answers; no value leaves it to the default answer.
  using RouteHandler = std::function<std::optional<ScriptedReply>(const HttpRequest& request)>;

  FakeGameServer();
  ~FakeGameServer();  // stops the server
  FakeGameServer(const FakeGameServer&) = delete;
  FakeGameServer& operator=(const FakeGameServer&) = delete;

  // Listens on 127.0.0.1 (port 0: any free port) and returns the port, or 0 when it cannot
  // (the process needs a QCoreApplication, as every Qt program that serves or sends requests).
  std::uint16_t start(std::uint16_t port = 0);
  // Closes every connection (hanging ones included) and ends the server thread.
  void stop();
  std::uint16_t port() const;
  std::string base_url() const;      // "http://127.0.0.1:<port>": /health/, /version/
  std::string api_base_url() const;  // base_url() + "/api": every API endpoint

  // Scripting, from any thread. Paths are full paths without the query ("/api/gameparams/").
  // script_once answers the next matching request only (queued in order) before script, and
  // script answers every request until cleared; without either the default answer applies.
  void script(const std::string& method, const std::string& path, ScriptedReply reply);
  void script_once(const std::string& method, const std::string& path, ScriptedReply reply);
  void clear_scripts();

  // The record, in arrival order.
  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests_to(const std::string& path) const;
  std::optional<RecordedRequest> last_request_to(const std::string& path) const;
  std::size_t request_count() const;
  void clear_requests();
  // Waits until at least `count` requests have reached `path` (empty: any path).
  bool wait_for_requests(const std::string& path, std::size_t count,
                         std::chrono::milliseconds timeout) const;

  // Accounts and tokens.
  int add_account(const std::string& email, const std::string& password,
                  const std::string& nickname = "");
  TokenPair issue_tokens(int user_id);
  std::string access_token(int user_id, std::chrono::seconds lifetime) const;
  void set_access_lifetime(std::chrono::seconds lifetime);
  std::string jwt_secret() const;
  // Runs `change` on the server's state under its lock (friends answers, version, profiles).
  void with_world(const std::function<void(FakeWorld&)>& change);

  // Websockets on the same port: requests to a path starting with `path_prefix` that ask for an
  // upgrade go to `handler` instead of the HTTP answers.
  void set_upgrade_handler(const std::string& path_prefix, UpgradeHandler handler);
  // Requests to a path starting with `path_prefix` go to `handler` before the default answers.
  void set_route_handler(const std::string& path_prefix, RouteHandler handler);
  // Runs `task` on the server thread and waits for it.
  void run_on_server_thread(const std::function<void()>& task);

 private:
  class Core;
  std::unique_ptr<Core> core_;
};

}  // namespace testsupport
