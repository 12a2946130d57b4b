#include <services/http/tests/loopback_server.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace services::http::testing {

namespace {

// The longest single wait in milliseconds before a loop looks at the stop flag again.
constexpr int POLL_MS = 20;

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Waits for the socket to become readable; false when the server stops first.
bool wait_readable(int fd, const std::atomic<bool>& stopping) {
  while (!stopping) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, POLL_MS) > 0) return true;
  }
  return false;
}

// Collects bytes until the head and the whole body are there. The head is parsed once, when its
// blank line arrives; false means the peer closed, the read failed or the server is stopping.
// Bytes past the body are dropped with `data`, so pipelined requests are not supported.
bool read_request(int fd, const std::atomic<bool>& stopping, RecordedRequest& out) {
  std::string data;
  char buf[4096];
  std::size_t head_end = std::string::npos;
  std::size_t need = 0;
  while (true) {
    if (head_end == std::string::npos) {
      head_end = data.find("\r\n\r\n");
      if (head_end != std::string::npos) {
        std::istringstream head(data.substr(0, head_end));
        std::string line;
        std::getline(head, line);
        std::istringstream first(line);
        std::string version;
        first >> out.method >> out.target >> version;
        while (std::getline(head, line)) {
          if (!line.empty() && line.back() == '\r') line.pop_back();
          const auto colon = line.find(':');
          if (colon == std::string::npos) continue;
          std::string value = line.substr(colon + 1);
          value.erase(0, value.find_first_not_of(' '));
          out.headers.emplace_back(line.substr(0, colon), value);
        }
        const std::string length = out.header("Content-Length");
        // The total size to wait for: a head ending at 50 with a Content-Length of 10 needs 50 + 4
        // + 10 = 64 bytes. Without that header the body is empty.
        need = head_end + 4 + (length.empty() ? 0 : std::stoul(length));
      }
    }
    if (head_end != std::string::npos && data.size() >= need) {
      out.body = data.substr(head_end + 4, need - head_end - 4);
      return true;
    }
    if (!wait_readable(fd, stopping)) return false;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    data.append(buf, static_cast<std::size_t>(n));
  }
}

// Sleeps for `delay`, or holds until the peer hangs up when `until_peer_closes`; ends early on
// stop.
void hold(int fd, std::chrono::milliseconds delay, bool until_peer_closes,
          const std::atomic<bool>& stopping) {
  const auto end = std::chrono::steady_clock::now() + delay;
  while (!stopping && (until_peer_closes || std::chrono::steady_clock::now() < end)) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, POLL_MS) > 0 && until_peer_closes) {
      // Input is read and thrown away, since unread bytes would keep the socket readable and hide
      // the hang-up.
      char c;
      if (::recv(fd, &c, 1, 0) <= 0) return;
    }
  }
}

// Loops because one send may take only part of the data. MSG_NOSIGNAL turns a vanished peer into
// an error instead of a SIGPIPE that would end the test program.
void write_all(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (lower(key) == lower(name)) return value;
  }
  return {};
}

LoopbackServer::LoopbackServer() {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listen_fd_ < 0) throw std::runtime_error("socket failed");
  const int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, read back below for `url()`.
  addr.sin_port = 0;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 64) != 0) {
    ::close(listen_fd_);
    throw std::runtime_error("bind/listen failed");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  // The acceptor goes first: it alone adds to `connections_`, so the list can then be walked
  // without the lock.
  acceptor_.join();
  for (auto& t : connections_) t.join();
  ::close(listen_fd_);
}

std::string LoopbackServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::script(std::vector<ScriptedAnswer> answers) {
  std::lock_guard lock(mutex_);
  script_.assign(answers.begin(), answers.end());
}

void LoopbackServer::set_fallback(ScriptedAnswer answer) {
  std::lock_guard lock(mutex_);
  fallback_ = std::move(answer);
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackServer::keep_alive() {
  std::lock_guard lock(mutex_);
  keep_alive_ = true;
}

std::size_t LoopbackServer::connections() const {
  std::lock_guard lock(mutex_);
  // Finished threads stay in the list until destruction, so this counts every connection accepted
  // so far.
  return connections_.size();
}

void LoopbackServer::route(const std::string& target, ScriptedAnswer answer) {
  std::lock_guard lock(mutex_);
  routes_[target] = std::move(answer);
}

// A route wins and is reused each time; otherwise the script is used up in order, then the
// fallback repeats.
ScriptedAnswer LoopbackServer::next_answer(const std::string& target) {
  std::lock_guard lock(mutex_);
  if (const auto it = routes_.find(target); it != routes_.end()) return it->second;
  if (script_.empty()) return fallback_;
  ScriptedAnswer answer = script_.front();
  script_.pop_front();
  return answer;
}

void LoopbackServer::accept_loop() {
  while (wait_readable(listen_fd_, stopping_)) {
    const int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, fd] { serve(fd); });
  }
}

void LoopbackServer::serve(int fd) {
  RecordedRequest request;
  while (read_request(fd, stopping_, request)) {
    const ScriptedAnswer answer = next_answer(request.target);
    bool keep = false;
    {
      // Recorded before any delay or hang, so a test can see a request that is still unanswered.
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      keep = keep_alive_ && answer.action == ScriptedAnswer::Action::answer && !answer.then_close;
    }
    request = {};
    if (answer.action == ScriptedAnswer::Action::hang) {
      hold(fd, {}, true, stopping_);
    } else if (answer.action == ScriptedAnswer::Action::answer) {
      hold(fd, answer.delay, false, stopping_);
      std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " Scripted\r\n";
      for (const auto& [name, value] : answer.headers) out += name + ": " + value + "\r\n";
      out += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
      // With `then_close` the header is left out though the socket closes after the answer, so the
      // client learns of it only from the close itself.
      out += (keep || answer.then_close ? "\r\n" : "Connection: close\r\n\r\n") + answer.body;
      write_all(fd, out);
    }
    if (!keep) break;
  }
  ::close(fd);
}

}  // namespace services::http::testing
