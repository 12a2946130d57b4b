// A virtual clock for the channel threads: time stands still until a test moves it, and each
// timer that falls due then fires on its channel thread. It keeps every wait a channel asked
// for, so a test reads the back-off sequence or fires the next heartbeat.
#pragma once

#include <services/livewire/channel_clock.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace livewire::testing {

class VirtualChannelClock final : public ChannelClock {
 public:
  double now() const override;
  std::unique_ptr<ChannelTimer> start_timer(QObject* context, TimerUse use, double seconds,
                                            std::function<void()> fire) override;

  // Moves time forward by `seconds`; every timer due by then fires, in order of its due time.
  void advance(double seconds);
  // Waits until a timer of `use` is pending, then moves time to its due time (firing it and any
  // other timer due by then). False when none came within `limit`.
  bool fire_next(TimerUse use, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits until at least `count` timers of `use` have been started.
  bool wait_for_started(TimerUse use, std::size_t count,
                        std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  // Every wait started for `use`, in seconds, in order.
  std::vector<double> started(TimerUse use) const;
  std::size_t pending(TimerUse use) const;

 private:
  struct Entry;
  void fire_due(double until);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  double now_ = 1000.0;
  std::uint64_t next_seq_ = 0;
  std::map<std::uint64_t, std::shared_ptr<Entry>> pending_;  // by start order
  std::map<TimerUse, std::vector<double>> started_;
};

}  // namespace livewire::testing
