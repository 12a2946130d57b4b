#include <testsupport/endless/endless_answer_server.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace testsupport {

namespace {

constexpr int POLL_MS = 20;
constexpr std::size_t PIECE_BYTES = 64 * 1024;
// Small, so what the kernel holds for the client counts little in what was sent.
constexpr int SEND_BUFFER_BYTES = 64 * 1024;
// A client that has taken nothing for this long is holding the answer back.
constexpr auto HELD_BACK_AFTER = std::chrono::milliseconds(100);

long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool wait_for(int fd, short events, const std::atomic<bool>& stopping) {
  while (!stopping) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, POLL_MS);
    if (n > 0) return (p.revents & (POLLERR | POLLNVAL)) == 0 || (p.revents & events) != 0;
    if (n < 0) return false;
  }
  return false;
}

// The request's head: its path, or empty when the client went away first.
std::string read_head(int fd, const std::atomic<bool>& stopping) {
  std::string head;
  char buf[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (!wait_for(fd, POLLIN, stopping)) return {};
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return {};
    head.append(buf, static_cast<std::size_t>(n));
  }
  const std::size_t from = head.find(' ') + 1;
  return head.substr(from, head.find(' ', from) - from);
}

std::string chunk_head(std::size_t size) {
  char text[32];
  std::snprintf(text, sizeof text, "%zx\r\n", size);
  return text;
}

// A redirect's target is "/N" + the path it came from, N the hops after it; a first request (a
// path not starting so) has all of them still to go.
int hops_left(const std::string& path, int all) {
  const std::size_t end = path.find('/', 1);
  if (end == std::string::npos || end == 1 || end > 6) return all;
  const std::string hops = path.substr(1, end - 1);
  if (!std::all_of(hops.begin(), hops.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return all;
  }
  return std::stoi(hops);
}

}  // namespace

EndlessAnswerServer::EndlessAnswerServer(EndlessAnswer answer) : answer_(std::move(answer)) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_SNDBUF, &SEND_BUFFER_BYTES, sizeof SEND_BUFFER_BYTES);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), length);
  ::listen(listen_fd_, 8);
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

EndlessAnswerServer::~EndlessAnswerServer() {
  stopping_ = true;
  thread_.join();
  for (std::thread& connection : connections_) connection.join();
  ::close(listen_fd_);
}

std::string EndlessAnswerServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool EndlessAnswerServer::send_all(int fd, const std::string& data) {
  std::size_t at = 0;
  while (at < data.size()) {
    const ssize_t n = ::send(fd, data.data() + at, data.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      at += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    waiting_since_ms_ = now_ms();
    const bool writable = wait_for(fd, POLLOUT, stopping_);
    waiting_since_ms_ = 0;
    if (!writable) return false;
  }
  return true;
}

bool EndlessAnswerServer::held_back() const {
  const long long since = waiting_since_ms_.load();
  return since != 0 && now_ms() - since >= HELD_BACK_AFTER.count();
}

bool EndlessAnswerServer::wait_until_streamed(std::chrono::milliseconds deadline) const {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (!streamed_ && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return streamed_;
}

void EndlessAnswerServer::serve() {
  // A connection of its own thread each: Qt may open a connection it sends nothing on, or send a
  // request again on another one, and neither may keep the next request waiting.
  while (wait_for(listen_fd_, POLLIN, stopping_)) {
    const int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) continue;
    connections_.emplace_back([this, fd] {
      if (serve_one(fd)) streamed_ = true;
      ::close(fd);
    });
  }
}

void EndlessAnswerServer::count_sent(std::size_t bytes) {
  std::size_t most = sent_.load();
  while (bytes > most && !sent_.compare_exchange_weak(most, bytes)) {
  }
}

bool EndlessAnswerServer::serve_one(int fd) {
  const std::string path = read_head(fd, stopping_);
  if (path.empty()) return false;
  // The hops still to go come from the path, so a request Qt sends again gets the same answer.
  if (const int left = hops_left(path, answer_.redirects); left > 0) {
    send_all(fd, "HTTP/1.1 302 Found\r\nLocation: /" + std::to_string(left - 1) + path +
                     "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return false;
  }
  std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
  head += answer_.chunked ? "Transfer-Encoding: chunked\r\n"
                          : "Content-Length: " + std::to_string(answer_.body_bytes) + "\r\n";
  head += "\r\n";
  if (!send_all(fd, head)) return true;
  const std::string piece(PIECE_BYTES, ' ');
  for (std::size_t at = 0; at < answer_.body_bytes;) {
    const std::size_t size = std::min(PIECE_BYTES, answer_.body_bytes - at);
    std::string data = piece.substr(0, size);
    if (at == 0)
      data.replace(0, std::min(size, answer_.body_start.size()), answer_.body_start, 0, size);
    if (answer_.chunked) data = chunk_head(size) + data + "\r\n";
    if (!send_all(fd, data)) return true;
    at += size;
    count_sent(at);
  }
  if (answer_.chunked) send_all(fd, "0\r\n\r\n");
  return true;
}

}  // namespace testsupport
