// A hostile server's huge answer: the API client stops reading at the answer's limit while the
// body streams in, so the process never holds more than a few MiB of it. (Qt's HTTP thread reads
// a chunked body without flow control, so an answer without a length is cut when this thread
// sees it.)
#include <services/backendlink/tests/api_fixture.h>
#include <tarnjson/json_limits.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

namespace backendlink::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t HOSTILE_BYTES = 400 * tarnjson::MIB;

// One connection: reads the request head, then streams a JSON text of HOSTILE_BYTES until the
// client goes away.
class EndlessAnswerServer {
 public:
  EndlessAnswerServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 4);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~EndlessAnswerServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api"; }
  std::size_t sent() const { return sent_.load(); }

 private:
  bool send_all(int c, const std::string& data) {
    std::size_t at = 0;
    while (at < data.size() && !stop_) {
      const ssize_t n = ::send(c, data.data() + at, data.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return false;
      at += static_cast<std::size_t>(n);
    }
    return at == data.size();
  }

  void serve() {
    pollfd p{fd_, POLLIN, 0};
    while (!stop_ && ::poll(&p, 1, 20) <= 0) {
    }
    if (stop_) return;
    const int c = ::accept(fd_, nullptr, nullptr);
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      head.append(buf, static_cast<std::size_t>(n));
    }
    const std::string start =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
        "Content-Length: " +
        std::to_string(HOSTILE_BYTES) + "\r\n\r\n[";
    const std::string piece(64 * tarnjson::KIB, ' ');
    bool open = send_all(c, start);
    while (open && sent_ < HOSTILE_BYTES) {
      open = send_all(c, piece);
      sent_ += piece.size();
    }
    ::close(c);
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> sent_{0};
  std::thread thread_;
};

// The process's peak resident memory since the last reset, in bytes.
std::size_t peak_resident_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  }
  return 0;
}

void reset_peak_resident() { std::ofstream("/proc/self/clear_refs") << "5"; }

TEST_F(ApiFixture, AHugeAnswerIsCutAtItsLimitWhileItStreams) {
  EndlessAnswerServer hostile;
  Backendlink client(hostile.base_url(), tokens, http, "en");
  client.set_timeout(60s);
  reset_peak_resident();
  const std::size_t before = peak_resident_bytes();
  log.clear();
  EXPECT_FALSE(client.get_game_params());
  // Generous: the answer's limit is 2 MiB, the answer 400 MiB.
  EXPECT_LT(peak_resident_bytes(), before + 64 * tarnjson::MIB);
  EXPECT_LT(hostile.sent(), HOSTILE_BYTES);
  EXPECT_TRUE(log.contains("Refused the answer to GET /gameparams/: larger than " +
                           std::to_string(tarnjson::SERVER_ANSWER.max_bytes) + " bytes"));
}

}  // namespace
}  // namespace backendlink::testing
