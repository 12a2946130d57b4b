/*
 * Runs one thread that takes connections one at a time: it answers the handshake, waits for the
 * client's first frame, sends the queued bytes, shuts its sending side and collects what the
 * client sends until it closes or time runs out. Caller and thread meet in next_ and received_,
 * under mutex_. Call serve_next before the client connects and wait_done after that, since
 * serve_next also clears the last result.
 */
#include <fuzz/loopback_socket.h>
#include <services/livewire/fuzz/wire_frames.h>
#include <services/livewire/fuzz/ws_answering_server.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace livewire::fuzzing {

namespace {

constexpr int POLL_MS = 20;
// Longer than any loopback exchange takes; a client that never closes shows as a time-out.
constexpr auto CLIENT_LIMIT = std::chrono::seconds(5);

// Appends what arrives within the deadline; false once the peer has closed or the time is up.
bool read_some(int fd, std::string& into, std::chrono::steady_clock::time_point deadline) {
  if (std::chrono::steady_clock::now() >= deadline) return false;
  pollfd p{fd, POLLIN, 0};
  // A quiet interval counts as success with nothing appended, so the caller's loop can look at
  // stopping_ again.
  if (::poll(&p, 1, POLL_MS) <= 0) return true;
  char chunk[4096];
  const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  into.append(chunk, static_cast<std::size_t>(n));
  return true;
}

std::string accept_key(const std::string& head) {
  static const std::string NAME = "sec-websocket-key:";
  std::string lower = head;
  // Header names ignore case but the key does not, so the lower-case copy serves only the search.
  // Its length is unchanged, so positions fit head too.
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  const auto at = lower.find(NAME);
  if (at == std::string::npos) return {};
  // When the key is the last header there is no line end; the huge count that results is cut by
  // substr to the rest of head.
  const auto end = head.find("\r\n", at);
  QByteArray key = QByteArray::fromStdString(head.substr(at + NAME.size(), end - at - NAME.size()));
  key = key.trimmed() + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  return QCryptographicHash::hash(key, QCryptographicHash::Sha1).toBase64().toStdString();
}

}  // namespace

WsAnsweringServer::WsAnsweringServer() {
  // Listens before the thread starts, so port_ is set for both run() and url().
  listen_fd_ = fuzz::listen_on_loopback(port_);
  thread_ = std::thread([this] { run(); });
}

WsAnsweringServer::~WsAnsweringServer() {
  stopping_ = true;
  // The thread still polls the listening socket, so it must end before that is closed.
  thread_.join();
  ::close(listen_fd_);
}

std::string WsAnsweringServer::url() const {
  return "ws://127.0.0.1:" + std::to_string(port_) + "/ws/";
}

void WsAnsweringServer::serve_next(std::string bytes) {
  std::lock_guard lock(mutex_);
  next_ = std::move(bytes);
  received_.reset();
}

std::optional<std::string> WsAnsweringServer::wait_done(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, limit, [this] { return received_.has_value(); });
  return received_;
}

void WsAnsweringServer::run() {
  while (!stopping_) {
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, POLL_MS) <= 0) continue;
    const int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) continue;
    serve(fd);
    ::close(fd);
  }
}

void WsAnsweringServer::serve(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + CLIENT_LIMIT;
  std::string in;
  std::size_t head_end = std::string::npos;
  while ((head_end = in.find("\r\n\r\n")) == std::string::npos)
    if (stopping_ || !read_some(fd, in, deadline)) return;
  const std::string key = accept_key(in.substr(0, head_end));
  // Bytes after the head may already begin the client's first frame, so they stay.
  in.erase(0, head_end + 4);
  if (!fuzz::send_all(fd,
                      "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                      "Connection: Upgrade\r\nSec-WebSocket-Accept: " +
                          key + "\r\n\r\n")) {
    return;
  }
  // This takes the first frame out of in, so it is not part of what wait_done returns.
  while (read_client_frames(in).empty())
    if (stopping_ || !read_some(fd, in, deadline)) return;
  std::string bytes;
  {
    // Copied under the lock and sent without it, so a slow client does not block the caller.
    std::lock_guard lock(mutex_);
    bytes = next_;
  }
  fuzz::send_all(fd, bytes);
  // The end of the server's side: the client reads what was sent, then the end.
  ::shutdown(fd, SHUT_WR);
  while (!stopping_ && read_some(fd, in, deadline)) {
  }
  std::lock_guard lock(mutex_);
  received_ = std::move(in);
  changed_.notify_all();
}

}  // namespace livewire::fuzzing
