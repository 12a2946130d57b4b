#include <testsupport/endless/endless_answer_server.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

// A plain connection to the server, closed when it goes.
class Connection {
 public:
  explicit Connection(const std::string& url) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    const std::size_t colon = url.rfind(':');
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(url.substr(colon + 1))));
    ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  ~Connection() { ::close(fd_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The answer's head to a GET of `path`, or empty when none came within `deadline`.
  std::string get(const std::string& path, std::chrono::milliseconds deadline) {
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) < 0) return {};
    const auto until = std::chrono::steady_clock::now() + deadline;
    std::string answer;
    char buf[4096];
    while (answer.find("\r\n\r\n") == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) return {};
      answer.append(buf, static_cast<std::size_t>(n));
    }
    return answer.substr(0, answer.find("\r\n\r\n"));
  }

 private:
  int fd_;
};

std::string location(const std::string& head) {
  const std::size_t at = head.find("Location: ");
  if (at == std::string::npos) return {};
  const std::size_t from = at + 10;
  return head.substr(from, head.find("\r\n", from) - from);
}

// Qt may send a hop of a redirect chain again on a new connection: the repeat is sent where the
// first one was, and the chain still ends in the streamed answer.
TEST(EndlessAnswerServer, ARepeatedRequestGetsTheSameAnswer) {
  testsupport::EndlessAnswerServer server({1024 * 1024, true, "", 2});
  struct Case {
    const char* path;
    const char* sent_to;  // empty: the streamed answer
  };
  for (const Case c : {Case{"/health/", "/1/health/"}, Case{"/1/health/", "/0/1/health/"},
                       Case{"/health/", "/1/health/"}, Case{"/1/health/", "/0/1/health/"},
                       Case{"/0/1/health/", ""}}) {
    Connection connection(server.url());
    const std::string head = connection.get(c.path, 30s);
    ASSERT_FALSE(head.empty()) << c.path;
    if (*c.sent_to == '\0') {
      EXPECT_EQ(head.rfind("HTTP/1.1 200 ", 0), 0u) << c.path;
    } else {
      EXPECT_EQ(location(head), c.sent_to) << c.path;
    }
  }
}

// Qt may open a connection it never sends a request on.
TEST(EndlessAnswerServer, AConnectionWithoutARequestDoesNotHoldUpTheNext) {
  testsupport::EndlessAnswerServer server({1024 * 1024, true, "", 1});
  Connection idle(server.url());
  Connection used(server.url());
  EXPECT_EQ(location(used.get("/health/", 30s)), "/0/health/");
}

}  // namespace
