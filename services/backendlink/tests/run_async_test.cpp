#include <services/backendlink/run_async.h>

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace backendlink {
namespace {

using namespace std::chrono_literals;

// Runs the application's queue until `done` or a generous limit.
template <class Pred>
bool pump_until(Pred done) {
  for (int i = 0; i < 500 && !done(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return done();
}

TEST(RunAsync, WorksOnAWorkerAndReportsOnTheApplicationThread) {
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  QThread* const app_thread = QThread::currentThread();
  QThread* worker = nullptr;
  QThread* reported_on = nullptr;
  int result = 0;
  run_async(
      [&] {
        worker = QThread::currentThread();
        return 6 * 7;
      },
      [&](int value) {
        reported_on = QThread::currentThread();
        result = value;
      });
  bool void_done = false;
  run_async([] {}, [&] { void_done = true; });
  ASSERT_TRUE(pump_until([&] { return result != 0 && void_done; }));
  EXPECT_EQ(result, 42);
  EXPECT_NE(worker, app_thread);
  EXPECT_EQ(reported_on, app_thread);
}

TEST(RunAsync, SkipsTheReportWhenItsContextIsGone) {
  auto context = std::make_unique<QObject>();
  bool reported = false;
  bool other = false;
  run_async([] { return 1; }, [&](int) { reported = true; }, context.get());
  ASSERT_TRUE(wait_for_async_calls(5s));
  context.reset();
  run_async([] { return 2; }, [&](int) { other = true; });
  ASSERT_TRUE(pump_until([&] { return other; }));
  EXPECT_FALSE(reported);
}

TEST(RunAsync, AnExceptionInTheWorkEndsTheJobQuietly) {
  bool reported = false;
  run_async([]() -> int { throw std::runtime_error("boom"); }, [&](int) { reported = true; });
  ASSERT_TRUE(wait_for_async_calls(5s));
  QCoreApplication::processEvents();
  EXPECT_FALSE(reported);
}

}  // namespace
}  // namespace backendlink
