// The waits of one round's thread: sleeps and polls measured on the GUI clock (a virtual clock in
// tests), each ended at once by the round's stop. One pacer per round, made with the round's stop.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <stop_token>

namespace tarnwick::game {

class RoundPacer {
 public:
  explicit RoundPacer(std::stop_token stop) : stop_(std::move(stop)) {}
  RoundPacer(const RoundPacer&) = delete;
  RoundPacer& operator=(const RoundPacer&) = delete;

  const std::stop_token& stop_token() const { return stop_; }
  bool stop_requested() const { return stop_.stop_requested(); }

  // Sleeps `seconds` of the clock; false, at once, when the stop is or becomes requested.
  bool sleep(double seconds);
  // Tests `ready`, then sleeps `step` and tests again until it holds (true) or the stop comes
  // (false). `each_step` runs before every sleep (a message that follows a count).
  bool wait_until(const std::function<bool()>& ready, double step = 0.1,
                  const std::function<void()>& each_step = {});

  // Whether the round's thread is parked in a sleep whose alarm is on the clock, and the clock time
  // it wakes at: a test that drives a virtual clock moves it on only while the thread is parked.
  bool parked() const { return waiting_.load() > 0; }
  double wakes_at() const { return wakes_at_.load(); }
  // Rises with every sleep, so a driver tells one parked wait from the next.
  std::uint64_t sleeps() const { return sleeps_.load(); }

 private:
  std::stop_token stop_;
  std::atomic<int> waiting_{0};
  std::atomic<double> wakes_at_{0.0};
  std::atomic<std::uint64_t> sleeps_{0};
};

}  // namespace tarnwick::game
