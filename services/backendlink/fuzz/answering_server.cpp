/*
 * Answers HTTP requests from one background thread built around poll. The thread gathers bytes for
 * each connection, cuts whole requests off the front of the buffer and sends one answer for each,
 * whatever its method or path. The answer is put together anew for each request from the status,
 * body, form and seed, which a mutex shares between the serving thread and the one that sets them.
 * An answer must therefore be set before the client sends the request meant to receive it.
 */
#include <fuzz/loopback_socket.h>
#include <services/backendlink/fuzz/answering_server.h>
#include <tarnlog/plain_text.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace backendlink::fuzzing {

namespace {

// A poll waits at most this long, so the loop sees the stop flag even when no socket stirs.
constexpr int POLL_MS = 20;

bool carries_no_body(int status) { return status == 204 || status == 205 || status == 304; }

// The declared body length of a request head, 0 when it declares none.
std::size_t content_length(std::string_view head) {
  const std::string lower = tarnlog::ascii_lower(head);
  const auto at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  // 17 is the length of the searched text, line break and colon included; strtoul then skips
  // leading blanks and stops at the first character that is no digit.
  return std::strtoul(lower.c_str() + at + 17, nullptr, 10);
}

// The length of the first whole request in the buffer, or 0 while it is not complete.
std::size_t whole_request(const std::string& buffer) {
  const auto head_end = buffer.find("\r\n\r\n");
  if (head_end == std::string::npos) return 0;
  // With the blank line found at 50 and a declared length of 10, the total is 50 + 4 + 10 = 64; a
  // buffer of 60 bytes gives 0 and waits for more.
  const std::size_t total =
      head_end + 4 + content_length(std::string_view(buffer).substr(0, head_end));
  return buffer.size() >= total ? total : 0;
}

struct Connection {
  int fd;
  std::string buffer;
};

}  // namespace

AnsweringServer::AnsweringServer() {
  listen_fd_ = fuzz::listen_on_loopback(port_);
  thread_ = std::thread([this] { serve(); });
}

AnsweringServer::~AnsweringServer() {
  // The flag comes first, or the join would never return; the listening socket is closed only
  // after the join because the thread polls it until then.
  stopping_ = true;
  thread_.join();
  ::close(listen_fd_);
}

std::string AnsweringServer::base_url() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void AnsweringServer::answer_with(int status, std::string body, HeadForm form, std::uint8_t seed) {
  std::lock_guard lock(mutex_);
  status_ = status;
  // The body is stored as it will be sent, so the lengths worked out in answer() are already 0 for
  // a status without a body.
  body_ = body_sent(status, body);
  form_ = form;
  seed_ = seed;
}

std::string AnsweringServer::body_sent(int status, const std::string& body) {
  return carries_no_body(status) ? std::string() : body;
}

std::string AnsweringServer::answer(bool& then_close) const {
  std::lock_guard lock(mutex_);
  const std::string status = std::to_string(status_);
  const std::string length = std::to_string(body_.size());
  then_close = !carries_answer(form_) || form_ == HeadForm::closing;
  switch (form_) {
    case HeadForm::plain:
      break;
    case HeadForm::odd_headers:
      return "HTTP/1.1 " + status + (seed_ % 2 ? " " : " Not What It Says; (really)") +
             "\r\ncontent-type: text/html\r\nX-Request-Id: " + std::to_string(seed_) +
             "\r\nContent-Type: application/json\r\nSet-Cookie: a=b; Path=/\r\nCONTENT-LENGTH: " +
             length + "\r\nVary: Accept-Language\r\n\r\n" + body_;
    case HeadForm::chunked: {
      // Leaves the switch for the plain answer below, since even an empty chunked body has a
      // closing chunk, and those bytes would follow a status that allows none.
      if (carries_no_body(status_)) break;
      std::string out = "HTTP/1.1 " + status + " Chunked\r\nContent-Type: application/json\r\n" +
                        "Transfer-Encoding: chunked\r\n\r\n";
      // Steps run from 1 to 17, so two hex digits hold any chunk size. Seed 16 gives 17, and a
      // body of 40 bytes goes out in chunks marked 11, 11 and 06.
      const std::size_t step = 1 + seed_ % 17;
      static constexpr char HEX[] = "0123456789abcdef";
      for (std::size_t at = 0; at < body_.size(); at += step) {
        const std::size_t n = std::min(step, body_.size() - at);
        out += HEX[n >> 4 & 0xf];
        out += HEX[n & 0xf];
        out += "\r\n" + body_.substr(at, n) + "\r\n";
      }
      return out + "0\r\n\r\n";
    }
    case HeadForm::closing:
      return "HTTP/1.0 " + status + " Answer\r\nContent-Type: application/json\r\n" +
             "Content-Length: " + length + "\r\nConnection: close\r\n\r\n" + body_;
    case HeadForm::closed_early:
      return {};
    case HeadForm::cut_mid_body:
      // Announces at least one byte more than is sent, even with seed 0: a body of 10 bytes is
      // declared as 11. The close that follows leaves the client short.
      return "HTTP/1.1 " + status + " Answer\r\nContent-Type: application/json\r\n" +
             "Content-Length: " + std::to_string(body_.size() + 1 + seed_) + "\r\n\r\n" + body_;
  }
  return "HTTP/1.1 " + status + " Answer\r\nContent-Type: application/json\r\n" +
         "Content-Length: " + length + "\r\n\r\n" + body_;
}

void AnsweringServer::serve() {
  std::vector<Connection> connections;
  while (!stopping_) {
    std::vector<pollfd> polled{{listen_fd_, POLLIN, 0}};
    for (const auto& c : connections) polled.push_back({c.fd, POLLIN, 0});
    if (::poll(polled.data(), polled.size(), POLL_MS) <= 0) continue;
    if (polled[0].revents & POLLIN) {
      const int fd = ::accept(listen_fd_, nullptr, nullptr);
      // Appended at the end, so polled[i] still belongs to connections[i - 1]; the new connection
      // has no polled entry yet and is first read on the next pass.
      if (fd >= 0) connections.push_back({fd, {}});
    }
    for (std::size_t i = 1; i < polled.size(); ++i) {
      if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Connection& c = connections[i - 1];
      char chunk[16384];
      const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
      // Zero means the peer closed and a negative value an error; both end the connection.
      bool open = n > 0;
      if (open) c.buffer.append(chunk, static_cast<std::size_t>(n));
      // One read may bring several requests, which are answered in order; an unfinished one stays
      // in the buffer for the next read.
      while (open) {
        const std::size_t length = whole_request(c.buffer);
        if (length == 0) break;
        c.buffer.erase(0, length);
        bool then_close = false;
        const std::string bytes = answer(then_close);
        open = fuzz::send_all(c.fd, bytes) && !then_close;
      }
      if (!open) {
        ::close(c.fd);
        c.fd = -1;
      }
    }
    // Removal waits until the loop is over, as erasing inside it would shift the connections
    // against their polled entries.
    std::erase_if(connections, [](const Connection& c) { return c.fd < 0; });
  }
  for (const auto& c : connections) ::close(c.fd);
}

}  // namespace backendlink::fuzzing
