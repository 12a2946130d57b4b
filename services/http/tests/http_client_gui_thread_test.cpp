// In a program with a GUI, a blocking call on its thread would freeze every widget: it is refused.
#include <services/http/http_client.h>
#include <services/http/tests/loopback_server.h>
#include <testsupport/log_capture.h>
#include <testsupport/qt_app.h>

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace services::http {
namespace {

using namespace std::chrono_literals;

TEST(HttpClientOnTheGuiThread, ABlockingCallIsRefusedAtOnceAndOtherThreadsAreServed) {
  testsupport::qt_app<QGuiApplication>();
  testsupport::LogCapture cap;
  testing::LoopbackServer server;
  server.set_fallback({200, "ok", {}, {}, {}});
  HttpClient client;

  const Response refused = client.send({"GET", server.url("/api/gameparams/"), {}, {}, 30s});
  EXPECT_EQ(refused.failure, Failure::bad_request);
  EXPECT_EQ(refused.error, "blocking HTTP call on the GUI thread");
  EXPECT_TRUE(cap.contains("HTTP GET /api/gameparams/ refused: a blocking call on the GUI thread"));
  EXPECT_TRUE(server.requests().empty());

  Response from_worker;
  std::thread worker([&] { from_worker = client.send({"GET", server.url("/x"), {}, {}, 5s}); });
  worker.join();
  EXPECT_EQ(from_worker.body, "ok");

  // Not waiting, so allowed here.
  std::promise<int> status;
  client.send_async({"GET", server.url("/y"), {}, {}, 5s},
                    [&](Response r) { status.set_value(r.status); });
  EXPECT_EQ(status.get_future().get(), 200);
  client.stop();
}

}  // namespace
}  // namespace services::http
