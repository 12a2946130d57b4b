/*
 * Runs sleeps against a virtual clock and checks the ways they end: the clock reaching the due
 * time, a stop during the wait, and a stop made beforehand. Where a worker sleeps, the test thread
 * moves the clock or requests the stop, then joins the worker before it reads the final result.
 */
#include <testsupport/clock/eventually.h>
#include <testsupport/clock/virtual_clock.h>
#include <uiclock/pacer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using testsupport::eventually;
TEST(PacerTest, ASleepEndsWhenTheClockHasMovedOnByItsLength) {
  testsupport::VirtualClock clock;
  std::atomic<int> result{-1};
  std::jthread sleeper(
      [&](std::stop_token stop) { result = uiclock::sleep_for(1.0, stop) ? 1 : 0; });
  // The call must be on the clock before it moves: advancing by 0.9 first would make the sleep due
  // at 1.9.
  ASSERT_TRUE(eventually([&] { return clock.has_call_due_at(1.0); }));
  clock.advance(0.9);
  // Real time for a sleeper woken too early to store its result; -1 means it has not returned.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(result, -1) << "still asleep before its time";
  clock.advance(0.1);
  sleeper.join();
  EXPECT_EQ(result, 1);
}

TEST(PacerTest, AStopRequestEndsTheSleepAtOnceAndCancelsItsCall) {
  testsupport::VirtualClock clock;
  std::atomic<int> result{-1};
  std::jthread sleeper(
      [&](std::stop_token stop) { result = uiclock::sleep_for(3600.0, stop) ? 1 : 0; });
  ASSERT_TRUE(eventually([&] { return clock.pending() == 1; }));
  sleeper.request_stop();
  sleeper.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(clock.pending(), 0u);
}

TEST(PacerTest, AStopRequestedBeforehandSchedulesNothing) {
  testsupport::VirtualClock clock;
  std::stop_source source;
  source.request_stop();
  EXPECT_FALSE(uiclock::sleep_for(1.0, source.get_token()));
  EXPECT_EQ(clock.pending(), 0u);
}

}  // namespace
