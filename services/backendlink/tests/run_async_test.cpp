/*
 * Checks how background work travels: a runner starts the job on a pool thread, its result waits
 * for the virtual clock, and the handler then runs on the thread that turns the clock. Each test
 * therefore works in two steps, first waiting for the jobs and then running what is due, and some
 * act between the two. The tests also cover work and handlers that throw, a context that is
 * destroyed early, and a runner that stops or goes away.
 */
#include <services/backendlink/run_async.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/log_capture.h>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace backendlink {
namespace {

using namespace std::chrono_literals;

// A runner as the service host is one, in miniature.
class TestRunner : public JobRunner {
 public:
  // A refused job is neither counted nor queued, and false tells the caller that no result will
  // come.
  bool start_job(std::function<void()> job) override {
    if (stopping) return false;
    ++started;
    pool.start(std::move(job));
    return true;
  }
  std::string language() const override { return lang; }
  bool wait_for_jobs(std::chrono::milliseconds timeout) override {
    return pool.waitForDone(static_cast<int>(timeout.count()));
  }
  std::atomic<bool> stopping{false};
  std::atomic<int> started{0};
  std::string lang = "en";
  QThreadPool pool;
};

class RunAsyncTest : public ::testing::Test {
 protected:
  // The work is done; the result waits for the clock.
  void settle() {
    // The wait must come first: turning the clock while a job still runs could miss its result. If
    // the wait times out, the assertion leaves this function and the clock is not turned.
    ASSERT_TRUE(runner.wait_for_jobs(5s));
    clock.run_due();
  }
  // What the caller of a job of result T receives when the work throws.
  template <class T>
  std::optional<T> failure_delivered(QObject* context = nullptr) {
    // This stays empty when the handler is never called, which keeps a missing report apart from a
    // delivered failure value. The handler writes to it by reference, so it must be settled before
    // the function returns.
    std::optional<T> got;
    run_async_on(
        &runner, []() -> T { throw std::runtime_error("boom"); },
        [&](T value) { got = std::move(value); }, context);
    settle();
    return got;
  }

  // The clock is declared before the runner and so outlives it: the destructor of the pool waits
  // for its threads, and a job that ends late still finds the clock in place.
  testsupport::VirtualClock clock;
  TestRunner runner;
  testsupport::LogCapture log;
};

TEST_F(RunAsyncTest, WorksOnAWorkerAndReportsOnTheGuiThreadThroughTheClock) {
  // The test's own thread stands for the GUI thread, as it is the one that turns the clock.
  QThread* const gui = QThread::currentThread();
  QThread* worker = nullptr;
  QThread* reported_on = nullptr;
  int result = 0;
  bool void_done = false;
  EXPECT_TRUE(run_async_on(
      &runner,
      [&] {
        worker = QThread::currentThread();
        return 6 * 7;
      },
      [&](int value) {
        reported_on = QThread::currentThread();
        result = value;
      }));
  EXPECT_TRUE(run_async_on(
      &runner, [] {}, [&] { void_done = true; }));
  ASSERT_TRUE(runner.wait_for_jobs(5s));
  // The job has ended by now, but its result may not show until the clock is turned.
  EXPECT_EQ(result, 0) << "not before the clock turns";
  clock.run_due();
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(void_done);
  EXPECT_NE(worker, gui);
  EXPECT_EQ(reported_on, gui);
}

TEST_F(RunAsyncTest, SkipsTheReportWhenItsContextIsGone) {
  auto context = std::make_unique<QObject>();
  bool reported = false;
  run_async_on(
      &runner, [] { return 1; }, [&](int) { reported = true; }, context.get());
  ASSERT_TRUE(runner.wait_for_jobs(5s));
  // The context goes after the work is done and before the report is due, the gap in which a
  // screen can be closed. The report must then be dropped.
  context.reset();
  clock.run_due();
  EXPECT_FALSE(reported);
}

// A screen waiting on a result hears back even when the work threw.
TEST_F(RunAsyncTest, WorkThatThrowsStillDeliversTheFailureOfItsResultType) {
  // The object name is set because the log line uses it to tell whose call failed.
  QObject screen;
  screen.setObjectName(QStringLiteral("signin"));
  EXPECT_EQ(failure_delivered<int>(&screen), 0);
  EXPECT_TRUE(log.contains(
      "A background call failed (for QObject 'signin'): boom; its caller gets the failure result"));
  const auto response = failure_delivered<ApiResponse>();
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status_code, 0);
  EXPECT_EQ(response->json(), Json({{"error", "An unexpected error occurred."}}));
  // There are two layers here: the outer value shows that the handler ran, the inner one is empty
  // because the work failed.
  const auto payload = failure_delivered<std::optional<Json>>();
  ASSERT_TRUE(payload);
  EXPECT_FALSE(*payload);
  EXPECT_EQ(failure_delivered<Json>(),
            Json({{"ok", false}, {"message", ""}, {"error", "An unexpected error occurred."}}));
  bool void_done = false;
  run_async_on(
      &runner, [] { throw std::runtime_error("boom"); }, [&] { void_done = true; });
  settle();
  EXPECT_TRUE(void_done);

  // The failure text follows the runner's language, so changing it before the next job changes the
  // record.
  runner.lang = "zh-hans";
  EXPECT_EQ(failure_delivered<ApiResponse>()->json(), Json({{"error", "发生了意外错误。"}}));
}

// Both results fall due in the same turn of the clock. The exception of the first handler must not
// escape from it, or the second handler would not run.
TEST_F(RunAsyncTest, AHandlerThatThrowsIsLoggedAndGoesNoFurther) {
  QObject screen;
  screen.setObjectName(QStringLiteral("friends"));
  bool next = false;
  run_async_on(
      &runner, [] { return 1; }, [](int) { throw std::runtime_error("bad widget"); }, &screen);
  run_async_on(
      &runner, [] { return 2; }, [&](int) { next = true; });
  settle();
  EXPECT_TRUE(next);
  EXPECT_TRUE(log.contains(
      "The result handler of a background call failed (for QObject 'friends'): bad widget"));
}

TEST_F(RunAsyncTest, ARunnerThatStopsRefusesNewJobs) {
  runner.stopping = true;
  bool ran = false;
  // Work and handler set the same flag, so one check proves that neither ran after the refusal.
  EXPECT_FALSE(run_async_on(
      &runner, [&] { ran = true; }, [&] { ran = true; }));
  settle();
  EXPECT_FALSE(ran);
}

TEST_F(RunAsyncTest, TheInstalledRunnerServesRunAsyncAndNothingRunsOnceItIsGone) {
  auto installed = std::make_shared<TestRunner>();
  set_job_runner(installed);
  QThread* worker = nullptr;
  EXPECT_TRUE(run_async([&] { worker = QThread::currentThread(); }, [] {}));
  ASSERT_TRUE(wait_for_async_calls(5s));
  EXPECT_NE(worker, nullptr);
  EXPECT_EQ(installed->started, 1);
  // Dropping this pointer is enough to end the runner, so installing it does not keep it alive.
  // Calls are then refused and logged instead of falling back to another way of running.
  installed.reset();
  bool ran = false;
  EXPECT_FALSE(run_async([&] { ran = true; }, [] {}));
  EXPECT_TRUE(log.contains("A background call was refused: the services have ended."));
  // With the runner cleared on purpose, calls are accepted again. An ended runner and no runner
  // are thus two different states, and the later tests start from the second.
  set_job_runner({});
  EXPECT_TRUE(run_async([&] { ran = true; }, [] {}));
  ASSERT_TRUE(wait_for_async_calls(5s));
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace backendlink
