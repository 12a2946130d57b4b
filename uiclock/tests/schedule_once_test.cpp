/*
 * Checks the order, cancelling and error handling of scheduled calls, first on a virtual clock
 * that the test moves by hand and then on the default Qt clock, whose calls run while the test
 * spins the event loop. The last test replaces clocks while worker threads keep scheduling.
 * Callbacks capture locals by reference, so each test decides what has run by moving its clock or
 * spinning the loop before it compares.
 */
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/log_capture.h>
#include <testsupport/qt_app.h>
#include <uiclock/schedule_once.h>

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using uiclock::schedule_once;

QCoreApplication& app() { return testsupport::qt_app<QCoreApplication>(); }

// Spins the event loop until `done` or a generous deadline; the deadline only guards a hang.
template <class Pred>
bool spin_until(Pred done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    // Handles events for at most 10 ms and returns sooner when none are left, so `done` is polled
    // again and again.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return done();
}

TEST(VirtualClockTest, RunsCallsByDueTimeThenBySchedulingOrder) {
  testsupport::VirtualClock clock;
  std::string order;
  schedule_once([&] { order += "c"; }, 0.2);
  schedule_once([&] { order += "a"; }, 0.1);
  schedule_once([&] { order += "b"; }, 0.1);
  // Scheduled last but due first: the delay decides before the sequence number does.
  schedule_once([&] { order += "0"; }, 0);
  EXPECT_EQ(order, "") << "nothing runs inside schedule_once";
  clock.advance(0.05);
  EXPECT_EQ(order, "0");
  // The clock now stands at 0.1, where two calls fall due together; "a" has the lower sequence
  // number and goes before "b". The call for "c", due at 0.2, waits although it was scheduled
  // before both.
  clock.advance(0.05);
  EXPECT_EQ(order, "0ab");
  clock.advance(1);
  EXPECT_EQ(order, "0abc");
  EXPECT_EQ(clock.pending(), 0u);
}

TEST(VirtualClockTest, CallsScheduledWhileRunningFollowTheirOwnDueTime) {
  testsupport::VirtualClock clock;
  std::vector<double> seen;
  schedule_once(
      [&] {
        seen.push_back(clock.now());
        // The delay counts from the clock's time inside the callback: 0.5 + 0.3 = 0.8 still falls
        // within the running advance to 1.0, while 0.5 + 5 = 5.5 stays pending.
        schedule_once([&] { seen.push_back(clock.now()); }, 0.3);
        schedule_once([&] { seen.push_back(clock.now()); }, 5);
      },
      0.5);
  clock.advance(1.0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_DOUBLE_EQ(seen[0], 0.5);
  EXPECT_DOUBLE_EQ(seen[1], 0.8);
  EXPECT_DOUBLE_EQ(clock.now(), 1.0);
  EXPECT_EQ(clock.pending(), 1u);
}

TEST(VirtualClockTest, CancelledCallNeverRunsAndHandleReportsIt) {
  testsupport::VirtualClock clock;
  int runs = 0;
  auto call = schedule_once([&] { ++runs; }, 0.1);
  // Due at the same moment as the cancelled call, but adding 10 instead of 1, so a total of 10
  // proves that this one ran and the other did not.
  auto kept = schedule_once([&] { runs += 10; }, 0.1);
  EXPECT_TRUE(call.pending());
  uiclock::unschedule(call);
  EXPECT_FALSE(call.pending());
  clock.advance(0.2);
  EXPECT_EQ(runs, 10);
  EXPECT_FALSE(kept.pending());
  kept.cancel();  // after the run: harmless
  // An empty handle holds no call, and cancel checks for that.
  uiclock::ScheduledCall().cancel();
}

TEST(VirtualClockTest, CallTiedToAnOwnerIsCancelledWithIt) {
  testsupport::VirtualClock clock;
  int runs = 0;
  auto owner = std::make_unique<QObject>();
  auto kept = std::make_unique<QObject>();
  auto dropped = uiclock::schedule_once_for(
      owner.get(), [&] { ++runs; }, 0.1);
  uiclock::schedule_once_for(
      kept.get(), [&] { runs += 10; }, 0.1);
  // Destroying the owner emits its destroyed signal, and the connection made by schedule_once_for
  // cancels the call at once, before the clock moves.
  owner.reset();
  EXPECT_FALSE(dropped.pending());
  clock.advance(0.1);
  EXPECT_EQ(runs, 10);
}

TEST(VirtualClockTest, ThrowingCallbackIsLoggedAndLaterCallsStillRun) {
  testsupport::VirtualClock clock;
  testsupport::LogCapture cap;
  bool later = false;
  schedule_once([] { throw std::runtime_error("boom"); });
  schedule_once([&] { later = true; });
  clock.run_due();
  EXPECT_TRUE(later);
  // This is the text run_claimed logs for a std::exception; catching it there is what lets the
  // second call run.
  EXPECT_TRUE(cap.contains("Scheduled callback failed: boom"));
}

TEST(GuiClockTest, CallsFromOtherThreadsRunOnTheGuiThreadInOrder) {
  QCoreApplication& a = app();
  std::vector<int> order;  // touched only on the GUI thread
  std::atomic<bool> wrong_thread{false};
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i) {
      schedule_once([&, i] {
        if (QThread::currentThread() != a.thread()) wrong_thread = true;
        order.push_back(i);
      });
    }
  });
  // Joining needs no event loop, because schedule_once returns as soon as the call is queued. It
  // also has to come before the assertion, which may leave the function while the thread object is
  // still joinable.
  worker.join();
  ASSERT_TRUE(spin_until([&] { return order.size() == 5; }));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(wrong_thread);
}

TEST(GuiClockTest, ZeroDelayFromGuiThreadWaitsForTheEventLoopAndDelaysKeepOrder) {
  app();
  std::string order;
  schedule_once([&] { order += "late"; }, 0.05);
  schedule_once([&] { order += "now,"; });
  auto cancelled = schedule_once([&] { order += "never"; }, 0.01);
  cancelled.cancel();
  EXPECT_EQ(order, "");
  // "now," and "late" make 4 + 4 = 8 characters. Had the cancelled call run, its text would show
  // up in the comparison below.
  ASSERT_TRUE(spin_until([&] { return order.size() >= 8; }));
  EXPECT_EQ(order, "now,late");
}

// A worker that hands over its result while a test's clock is replaced and destroyed: once the
// clock is replaced, no call reaches it any more, so its owner may destroy it.
TEST(VirtualClockTest, AClockReplacedWhileWorkersScheduleIsNoLongerInUse) {
  // The workers start before the first virtual clock exists, so their early calls may go to the
  // default clock, which runs on the application object's thread.
  app();
  std::atomic<bool> stop{false};
  std::atomic<int> scheduled{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i) {
    workers.emplace_back([&] {
      while (!stop.load()) {
        // The delay is longer than the 10 s deadline, so these calls serve to load the queue and
        // not to be run.
        schedule_once([] {}, 60.0);
        scheduled.fetch_add(1);
        std::this_thread::yield();
      }
    });
  }
  testsupport::VirtualClock outer;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int round = 0; round < 300 && std::chrono::steady_clock::now() < deadline; ++round) {
    auto clock = std::make_unique<testsupport::VirtualClock>();
    const int before = scheduled.load();
    // Waits until two more calls have been counted, so the workers are scheduling when the clock
    // is taken away; the deadline keeps a stalled worker from hanging the test.
    while (scheduled.load() < before + 2 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    // The workers are not paused here. Replacing a backend takes the mutex that schedule_once
    // holds from choosing the clock to submitting the call, so a submit under way finishes first.
    clock.reset();
  }
  stop.store(true);
  for (std::thread& t : workers) t.join();
  EXPECT_GT(scheduled.load(), 0);
}

}  // namespace
