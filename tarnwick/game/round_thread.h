// One single-player round at a time: the owner of the round's thread, its stop and its pacer.
// Stopping a round asks it to stop (every wait of it ends at once) and waits, without holding up
// the GUI thread, until its thread has ended; only then does the caller's next step run. Each reset
// opens a new epoch, and the round's display calls of an older epoch are dropped, so a stopped
// round can never draw into, or write into, the next.
#pragma once

#include <tarnwick/game/round_pacer.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace tarnwick::game {

class RoundThread {
 public:
  // `app_stop`: the application's stop, which stops the running round too.
  explicit RoundThread(std::stop_token app_stop = {});
  ~RoundThread();  // stops the running round and joins its thread
  RoundThread(const RoundThread&) = delete;
  RoundThread& operator=(const RoundThread&) = delete;

  // Runs `body` on a new round thread with a pacer of its own. False, and nothing started, while
  // the previous round's thread still runs or once the application stops. An exception that
  // leaves `body` is logged and ends the thread.
  bool start(std::function<void(RoundPacer&)> body);
  // Any thread: the running round's waits end at once and it ends at its next step.
  void request_stop();
  // The round's thread has started and not yet ended.
  bool running() const;
  // GUI thread: stops the running round, and once its thread has ended opens a new epoch and runs
  // `then` on the GUI thread (through the clock, never inside this call). Only the latest of
  // several pending calls runs its `then`.
  void stop_then(std::function<void()> then);
  // Rises at every stop_then.
  std::uint64_t epoch() const { return epoch_.load(); }
  // Waits for the round's thread to end (the application's stop); false when the time ran out.
  bool join_for(std::chrono::milliseconds timeout);
  // The running round's pacer; null when no round runs.
  std::shared_ptr<RoundPacer> pacer() const;

 private:
  struct Run;
  struct PendingStop {
    std::uint64_t request = 0;
    std::function<void()> then;
  };
  void schedule_poll(std::shared_ptr<PendingStop> pending, double delay);

  std::stop_token app_stop_;
  std::optional<std::stop_callback<std::function<void()>>> on_app_stop_;
  mutable std::mutex mutex_;
  std::shared_ptr<Run> run_;
  std::atomic<std::uint64_t> epoch_{0};
  std::uint64_t stop_request_ = 0;  // GUI thread
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tarnwick::game
