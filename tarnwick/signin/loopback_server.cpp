/*
 * Runs a small HTTP server on the loopback interface, in its own thread, until one request decides
 * the sign-in attempt. start() launches the thread and waits for the port; the thread's event loop
 * then accepts connections, collects each request head and answers it. The first decision is
 * stored under a mutex, where decision() can read it from another thread. stop() or the decision
 * itself ends the event loop.
 */
#include <tarnlog/logger.h>
#include <tarnwick/signin/loopback_server.h>

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <future>
#include <mutex>

namespace tarnwick::signin {

namespace {

// A browser sends a few hundred bytes; anything much larger is not the redirect.
constexpr qsizetype MAX_HEAD_BYTES = 16 * 1024;
// A connection that sends no complete request within this time is dropped.
constexpr int IDLE_CONNECTION_MS = 10000;

bool listen_on_loopback(QTcpServer& server) { return server.listen(QHostAddress::LocalHost, 0); }

}  // namespace

// The object belongs to the thread that created it, but run() and the socket handlers execute on
// the new one. Both callbacks, chinese and on_decided, are therefore called on the server thread
// and must cope with that.
class LoopbackServer::Thread : public QThread {
 public:
  Thread(std::string expected_state, std::function<bool()> chinese,
         std::function<void()> on_decided, Listen listen)
      : expected_state_(std::move(expected_state)),
        chinese_(std::move(chinese)),
        on_decided_(std::move(on_decided)),
        listen_(listen ? std::move(listen) : Listen(listen_on_loopback)) {}

  std::future<std::optional<std::uint16_t>> port_future() { return port_.get_future(); }

  std::optional<LoopbackDecision> decision() const {
    std::lock_guard lock(mutex_);
    return decision_;
  }

 protected:
  // The server is created here so that its events are handled by this thread's exec(). The port
  // promise must be set on both paths, or start() would wait forever.
  void run() override {
    QTcpServer server;
    if (!listen_(server)) {
      TARN_LOG_ERROR("The sign-in callback server could not listen: {}",
                     server.errorString().toStdString());
      port_.set_value(std::nullopt);
      return;
    }
    QObject::connect(&server, &QTcpServer::newConnection, &server,
                     [this, &server] { accept_all(server); });
    port_.set_value(server.serverPort());
    exec();
  }

 private:
  void accept_all(QTcpServer& server) {
    // One newConnection signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = server.nextPendingConnection()) {
      // A head may arrive in pieces; the buffer lives as long as the readyRead handler that holds
      // it.
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QTcpSocket::readyRead, socket,
                       [this, &server, socket, buffer] { read_request(server, *socket, *buffer); });
      // Counts from acceptance, not from the last byte. The socket is the timer's context, so
      // nothing fires after it is deleted.
      QTimer::singleShot(IDLE_CONNECTION_MS, socket, [socket] { socket->abort(); });
    }
  }

  void read_request(QTcpServer& server, QTcpSocket& socket, QByteArray& buffer) {
    buffer += socket.readAll();
    if (buffer.size() > MAX_HEAD_BYTES) {
      answer(socket, http_answer(413, {}));
      return;
    }
    const auto head = parse_request_head(std::string_view(buffer.constData(), buffer.size()));
    if (!head) {
      // A finished head that does not parse is refused; an unfinished one waits for more bytes.
      if (buffer.contains("\r\n\r\n")) answer(socket, http_answer(400, {}));
      return;
    }
    // Later bytes on this connection must not start a second answer.
    socket.disconnect(&socket, &QTcpSocket::readyRead, nullptr, nullptr);
    if (head->method != "GET") {
      answer(socket, http_answer(501, {}));
      return;
    }
    const bool chinese = chinese_ && chinese_();
    LoopbackDecision d = decide_loopback_request(head->target, expected_state_, chinese);
    const bool deciding = d.decided() && claim(d);
    if (deciding) {
      // The attempt is decided: no further request reaches this server, and the thread ends
      // once the page has gone out.
      server.close();
      // Connected before answer() is called, because the socket may disconnect as soon as the page
      // is written.
      QObject::connect(&socket, &QTcpSocket::disconnected, &socket, [this] { quit(); });
    }
    answer(socket, http_answer(d.status, d.page));
    // Runs after claim() has released the lock, so the callback can already read decision().
    if (deciding && on_decided_) on_decided_();
  }

  // Records the first decision; a later one (a request already accepted) changes nothing.
  bool claim(const LoopbackDecision& d) {
    std::lock_guard lock(mutex_);
    if (decision_) return false;
    decision_ = d;
    return true;
  }

  // disconnectFromHost lets the pending bytes go out before it closes, unlike abort.
  static void answer(QTcpSocket& socket, const std::string& bytes) {
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.disconnectFromHost();
  }

  const std::string expected_state_;
  const std::function<bool()> chinese_;
  const std::function<void()> on_decided_;
  const Listen listen_;
  std::promise<std::optional<std::uint16_t>> port_;
  mutable std::mutex mutex_;
  std::optional<LoopbackDecision> decision_;
};

LoopbackServer::LoopbackServer(std::string expected_state, std::function<bool()> chinese,
                               std::function<void()> on_decided, Listen listen)
    : thread_(std::make_unique<Thread>(std::move(expected_state), std::move(chinese),
                                       std::move(on_decided), std::move(listen))) {}

LoopbackServer::~LoopbackServer() { stop(); }

// Call once: a second get_future on the same promise throws. Blocks until the thread listens or
// has failed.
std::optional<std::uint16_t> LoopbackServer::start() {
  auto port = thread_->port_future();
  thread_->start();
  auto result = port.get();
  if (!result) thread_->wait();
  return result;
}

// Must be called from another thread than the server's, because it waits for that one to finish;
// on_decided must therefore not call it.
void LoopbackServer::stop() {
  if (!thread_->isRunning()) return;
  thread_->quit();
  thread_->wait();
}

std::optional<LoopbackDecision> LoopbackServer::decision() const { return thread_->decision(); }

}  // namespace tarnwick::signin
