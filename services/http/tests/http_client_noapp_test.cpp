#include <services/http/http_client.h>
#include <services/http/tests/loopback_server.h>
#include <testsupport/log_capture.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace services::http {
namespace {

using namespace std::chrono_literals;

// Without a QCoreApplication Qt would never answer; the call must fail at once and say why.
TEST(HttpClientWithoutApplication, FailsAtOnceWithAClearError) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  testsupport::LogCapture cap;
  testing::LoopbackServer server;
  HttpClient client;
  const Response r = client.send({"GET", server.url("/health/"), {}, {}, 30s});
  EXPECT_EQ(r.failure, Failure::network);
  EXPECT_EQ(r.error, "no QCoreApplication in the process");
  EXPECT_TRUE(cap.contains("GET /health/ failed: the process has no QCoreApplication"));
  EXPECT_TRUE(server.requests().empty());
}

// The application went first (a shutdown in the wrong order): calls fail at once instead of
// waiting out their time-out, and the client still ends.
TEST(HttpClientWithoutApplication, AClientThatOutlivesItsApplicationAnswersAtOnce) {
  testing::LoopbackServer server;
  server.set_fallback({200, "ok", {}, {}, {}});
  HttpClient client;
  {
    int argc = 1;
    char name[] = "http_noapp_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    EXPECT_EQ(client.send({"GET", server.url("/first"), {}, {}, 5s}).body, "ok");
  }
  const Response r = client.send({"GET", server.url("/after"), {}, {}, 30s});
  EXPECT_EQ(r.failure, Failure::network);
  EXPECT_EQ(r.error, "no QCoreApplication in the process");
  EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace services::http
