/*
 * Runs a small HTTP server on its own Qt thread, with the public methods acting on it from the
 * test's thread. Bytes from a socket are gathered and parsed, and a complete request is recorded
 * and then answered by the first source that has a reply: a one-time script, a standing script, a
 * route handler, then the fake world. A connection that opens with a websocket upgrade matching a
 * registered prefix is handed to that handler instead. Sockets and connections belong to the
 * server thread alone, while scripts, records, handlers and the world are shared under one mutex.
 */
#include <testsupport/fakeserver/fake_game_server.h>

#include <testsupport/fakeserver/fake_world.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>

namespace testsupport {

namespace {

using Key = std::pair<std::string, std::string>;  // method, path

struct Connection {
  // Bytes read but not yet consumed; may hold part of a request or several at once.
  QByteArray buffer;
  bool busy = false;  // an answer is pending (delayed or hanging)
  bool first = true;  // nothing read yet: an upgrade handshake may still be handed over
};

}  // namespace

// With exceptions off, a body that isn't JSON gives a discarded value instead of throwing.
nlohmann::ordered_json RecordedRequest::json() const {
  return nlohmann::ordered_json::parse(body, nullptr, false);
}

class FakeGameServer::Core {
 public:
  Core() : world_("fake-server-secret") {}

  ~Core() { stop(); }

  // Returns the port listened on, or 0 on failure. Calling it while running keeps the current port
  // and ignores the wanted one.
  std::uint16_t start(std::uint16_t wanted) {
    if (thread_) return port_;
    if (QCoreApplication::instance() == nullptr) {
      // Qt delivers no event to any thread without one, so the server would never answer.
      std::fprintf(stderr, "FakeGameServer: the process has no QCoreApplication\n");
      return 0;
    }
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("fake-game-server"));
    auto* context = new QObject;  // deleted on the server thread as it ends
    context->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, context, &QObject::deleteLater);
    context_ = context;
    thread_->start();
    // The listener has to be created on the thread that will serve it. Blocking also makes port_
    // ready to read on the next line.
    QMetaObject::invokeMethod(
        context_,
        [this, wanted] {
          listener_ = new QTcpServer(context_);
          QObject::connect(listener_, &QTcpServer::newConnection, context_, [this] { accept(); });
          if (listener_->listen(QHostAddress::LocalHost, wanted)) port_ = listener_->serverPort();
        },
        Qt::BlockingQueuedConnection);
    // A failed listen takes the thread down again, so a later start can try afresh.
    if (port_ == 0) stop();
    return port_;
  }

  void stop() {
    if (!thread_) return;
    QMetaObject::invokeMethod(
        context_,
        [this] {
          // abort() emits disconnected at once, and that slot erases from connections_. Emptying
          // the map first keeps this loop's iterators valid and leaves the deletion to the loop
          // alone.
          auto open = std::move(connections_);
          connections_.clear();
          for (auto& [socket, conn] : open) {
            socket->abort();
            delete socket;
          }
          if (listener_) listener_->close();
        },
        Qt::BlockingQueuedConnection);
    // Ending the thread deletes context_, and the listener with it as its child, so both pointers
    // are only reset afterwards.
    thread_->quit();
    thread_->wait();
    thread_.reset();
    context_ = nullptr;
    listener_ = nullptr;
    port_ = 0;
  }

  std::uint16_t port() const { return port_; }

  void run_on_thread(const std::function<void()>& task) {
    if (!thread_) return;
    // A blocking call queued to the current thread would wait for itself forever, so the task runs
    // directly. When the server isn't running the task is dropped.
    if (QThread::currentThread() == thread_.get()) {
      task();
      return;
    }
    QMetaObject::invokeMethod(context_, task, Qt::BlockingQueuedConnection);
  }

  // Shared with the test thread, under mutex_.
  mutable std::mutex mutex_;
  mutable std::condition_variable recorded_;
  std::map<Key, std::deque<ScriptedReply>> once_;
  std::map<Key, ScriptedReply> always_;
  std::vector<RecordedRequest> record_;
  // Searched in order of registration, and the first matching prefix wins.
  std::vector<std::pair<std::string, UpgradeHandler>> upgrades_;
  std::vector<std::pair<std::string, RouteHandler>> routes_;
  FakeWorld world_;

 private:
  void accept() {
    while (QTcpSocket* socket = listener_->nextPendingConnection()) {
      connections_.emplace(socket, Connection{});
      QObject::connect(socket, &QTcpSocket::readyRead, context_, [this, socket] { serve(socket); });
      QObject::connect(socket, &QTcpSocket::disconnected, context_, [this, socket] {
        // Erasing nothing means the connection was already taken out by stop() or a closing reply,
        // which then deletes the socket itself.
        if (connections_.erase(socket)) socket->deleteLater();
      });
    }
  }

  // Returns a copy, so the handler is later called without mutex_ held.
  std::optional<UpgradeHandler> upgrade_handler(const HttpRequest& request) {
    std::lock_guard lock(mutex_);
    for (const auto& [prefix, handler] : upgrades_) {
      if (request.path.rfind(prefix, 0) == 0) return handler;
    }
    return std::nullopt;
  }

  // Runs when bytes arrive and again after a delayed answer. While an answer is pending it returns
  // at once and the bytes wait in the socket, which keeps answers in the order of the requests.
  void serve(QTcpSocket* socket) {
    const auto it = connections_.find(socket);
    if (it == connections_.end() || it->second.busy) return;
    if (it->second.first) {
      // Peek, so an upgrade handshake stays in the socket for the websocket server.
      const QByteArray head = socket->peek(socket->bytesAvailable());
      const ParseResult peeked = parse_http_request(std::string_view(head.data(), head.size()));
      // Nothing has been consumed, so the next readyRead peeks at the same bytes plus the new
      // ones.
      if (peeked.status == ParseResult::Status::incomplete) return;
      if (peeked.status == ParseResult::Status::complete && peeked.request.wants_websocket()) {
        if (auto handler = upgrade_handler(peeked.request)) {
          record(peeked.request);
          // From here the handler has the socket: without the entry and the slots this server no
          // longer reacts to it, and without a parent it isn't deleted along with the listener.
          connections_.erase(it);
          QObject::disconnect(socket, nullptr, context_, nullptr);
          socket->setParent(nullptr);
          // Out of the socket's own signal, so the handler may do anything with it.
          QMetaObject::invokeMethod(
              context_,
              [handler = std::move(*handler), socket, handshake = peeked.request] {
                handler(socket, handshake);
              },
              Qt::QueuedConnection);
          return;
        }
      }
      // Decided once per connection: a later upgrade on it is answered like an ordinary request.
      it->second.first = false;
    }
    it->second.buffer += socket->readAll();
    // Each answer may close the connection, so the entry is looked up afresh every time.
    for (auto conn = connections_.find(socket); conn != connections_.end() && !conn->second.busy;
         conn = connections_.find(socket)) {
      QByteArray& buffer = conn->second.buffer;
      const ParseResult parsed = parse_http_request(std::string_view(buffer.data(), buffer.size()));
      if (parsed.status == ParseResult::Status::incomplete) return;
      if (parsed.status == ParseResult::Status::bad) {
        // After a malformed request the start of the next one is unknown, so the connection stays
        // busy and nothing more is parsed. The bad request isn't recorded.
        conn->second.busy = true;
        socket->write(QByteArray::fromStdString(http_response_bytes(
            ScriptedReply::json(400, {{"detail", "Bad request: " + parsed.error}}))));
        socket->disconnectFromHost();
        return;
      }
      // Removed before answering, because the answer may erase the connection and this buffer with
      // it.
      buffer.remove(0, static_cast<qsizetype>(parsed.consumed));
      // Recorded before the reply goes out, so a client that has its answer can already find the
      // request in the record.
      record(parsed.request);
      respond(socket, reply_for(parsed.request));
    }
  }

  void record(const HttpRequest& request) {
    {
      std::lock_guard lock(mutex_);
      RecordedRequest r;
      static_cast<HttpRequest&>(r) = request;
      record_.push_back(std::move(r));
    }
    // Notified after the lock is released, so a woken waiter can take it straight away.
    recorded_.notify_all();
  }

  ScriptedReply reply_for(const HttpRequest& request) {
    RouteHandler route;
    {
      std::lock_guard lock(mutex_);
      const Key key{request.method, request.path};
      // A used-up queue stays in the map empty, and the request then falls through to the standing
      // script.
      if (auto q = once_.find(key); q != once_.end() && !q->second.empty()) {
        ScriptedReply reply = std::move(q->second.front());
        q->second.pop_front();
        return reply;
      }
      if (auto a = always_.find(key); a != always_.end()) return a->second;
      // The loop doesn't stop at a match, so among matching prefixes the one registered last wins,
      // even over a longer one.
      for (const auto& [prefix, handler] : routes_) {
        if (request.path.rfind(prefix, 0) == 0) route = handler;
      }
    }
    // Called without the lock, so a handler may use the server's own locking methods. No value
    // from it passes the request on to the world.
    if (route) {
      if (auto reply = route(request)) return *reply;
    }
    std::lock_guard lock(mutex_);
    return world_.answer(request);
  }

  // Marks the connection busy first; an ordinary reply clears that in finish(), so an immediate
  // one lets the loop in serve() go on to the next buffered request.
  void respond(QTcpSocket* socket, const ScriptedReply& reply) {
    connections_.at(socket).busy = true;
    if (reply.action == ScriptedReply::Action::hang) return;  // never answered; stop() closes it
    if (reply.delay.count() <= 0) {
      finish(socket, reply);
      return;
    }
    // The socket is the timer's context, so if it is deleted during the delay the reply is
    // dropped.
    QTimer::singleShot(reply.delay, socket, [this, socket, reply] {
      finish(socket, reply);
      // Requests that arrived meanwhile on this connection.
      QMetaObject::invokeMethod(
          context_, [this, socket] { serve(socket); }, Qt::QueuedConnection);
    });
  }

  void finish(QTcpSocket* socket, const ScriptedReply& reply) {
    const auto it = connections_.find(socket);
    if (it == connections_.end()) return;
    if (reply.action == ScriptedReply::Action::close) {
      // Erased before abort(), so the disconnected slot finds no entry and the socket is scheduled
      // for deletion once.
      connections_.erase(it);
      socket->abort();
      socket->deleteLater();
      return;
    }
    socket->write(QByteArray::fromStdString(http_response_bytes(reply)));
    if (reply.action == ScriptedReply::Action::raw) {
      socket->disconnectFromHost();  // after the bytes are out; the entry stays busy
      return;
    }
    it->second.busy = false;
  }

  // Set exactly while the server runs; start(), stop() and run_on_thread() test it for that.
  std::unique_ptr<QThread> thread_;
  QObject* context_ = nullptr;      // lives on thread_
  QTcpServer* listener_ = nullptr;  // child of context_
  std::uint16_t port_ = 0;
  std::map<QTcpSocket*, Connection> connections_;  // server thread only
};

FakeGameServer::FakeGameServer() : core_(std::make_unique<Core>()) {}

FakeGameServer::~FakeGameServer() { core_->stop(); }

std::uint16_t FakeGameServer::start(std::uint16_t port) { return core_->start(port); }

void FakeGameServer::stop() { core_->stop(); }

std::uint16_t FakeGameServer::port() const { return core_->port(); }

std::string FakeGameServer::base_url() const {
  return "http://127.0.0.1:" + std::to_string(core_->port());
}

std::string FakeGameServer::api_base_url() const { return base_url() + "/api"; }

// Stays in force until replaced by another script for the same method and path or cleared.
void FakeGameServer::script(const std::string& method, const std::string& path,
                            ScriptedReply reply) {
  std::lock_guard lock(core_->mutex_);
  core_->always_[{method, path}] = std::move(reply);
}

void FakeGameServer::script_once(const std::string& method, const std::string& path,
                                 ScriptedReply reply) {
  std::lock_guard lock(core_->mutex_);
  core_->once_[{method, path}].push_back(std::move(reply));
}

// Route and upgrade handlers stay registered.
void FakeGameServer::clear_scripts() {
  std::lock_guard lock(core_->mutex_);
  core_->once_.clear();
  core_->always_.clear();
}

std::vector<RecordedRequest> FakeGameServer::requests() const {
  std::lock_guard lock(core_->mutex_);
  return core_->record_;
}

std::vector<RecordedRequest> FakeGameServer::requests_to(const std::string& path) const {
  std::lock_guard lock(core_->mutex_);
  std::vector<RecordedRequest> out;
  for (const auto& r : core_->record_) {
    if (r.path == path) out.push_back(r);
  }
  return out;
}

std::optional<RecordedRequest> FakeGameServer::last_request_to(const std::string& path) const {
  // requests_to() takes the mutex itself, so it must not be held here: std::mutex can't be locked
  // twice by one thread.
  auto all = requests_to(path);
  if (all.empty()) return std::nullopt;
  return all.back();
}

std::size_t FakeGameServer::request_count() const {
  std::lock_guard lock(core_->mutex_);
  return core_->record_.size();
}

void FakeGameServer::clear_requests() {
  std::lock_guard lock(core_->mutex_);
  core_->record_.clear();
}

// Requests already recorded count too, so it returns at once when enough are there. An empty path
// counts every request, including upgrades handed over. False means the timeout passed first.
bool FakeGameServer::wait_for_requests(const std::string& path, std::size_t count,
                                       std::chrono::milliseconds timeout) const {
  std::unique_lock lock(core_->mutex_);
  return core_->recorded_.wait_for(lock, timeout, [&] {
    std::size_t n = 0;
    for (const auto& r : core_->record_) {
      if (path.empty() || r.path == path) ++n;
    }
    return n >= count;
  });
}

int FakeGameServer::add_account(const std::string& email, const std::string& password,
                                const std::string& nickname) {
  std::lock_guard lock(core_->mutex_);
  return core_->world_.add_account(email, password, nickname);
}

TokenPair FakeGameServer::issue_tokens(int user_id) {
  std::lock_guard lock(core_->mutex_);
  return core_->world_.issue_tokens(user_id);
}

std::string FakeGameServer::access_token(int user_id, std::chrono::seconds lifetime) const {
  std::lock_guard lock(core_->mutex_);
  return core_->world_.access_token(user_id, lifetime);
}

void FakeGameServer::set_access_lifetime(std::chrono::seconds lifetime) {
  std::lock_guard lock(core_->mutex_);
  core_->world_.access_lifetime = lifetime;
}

std::string FakeGameServer::jwt_secret() const {
  std::lock_guard lock(core_->mutex_);
  return core_->world_.jwt_secret;
}

// `change` runs with the mutex held, so calling another locking method of this server from it
// would deadlock.
void FakeGameServer::with_world(const std::function<void(FakeWorld&)>& change) {
  std::lock_guard lock(core_->mutex_);
  change(core_->world_);
}

void FakeGameServer::set_upgrade_handler(const std::string& path_prefix, UpgradeHandler handler) {
  std::lock_guard lock(core_->mutex_);
  core_->upgrades_.emplace_back(path_prefix, std::move(handler));
}

void FakeGameServer::set_route_handler(const std::string& path_prefix, RouteHandler handler) {
  std::lock_guard lock(core_->mutex_);
  core_->routes_.emplace_back(path_prefix, std::move(handler));
}

// Returns once the task has run. The caller must not hold the server's mutex, as inside
// with_world, since the server thread may be waiting for it.
void FakeGameServer::run_on_server_thread(const std::function<void()>& task) {
  core_->run_on_thread(task);
}

}  // namespace testsupport
