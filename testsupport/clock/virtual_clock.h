// A virtual time source for tests: it replaces the GUI clock while it lives, and advance() moves
// time forward and runs every call that falls due, in the order the real clock would run them.
#pragma once

#include <uiclock/schedule_once.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace testsupport {

class VirtualClock final : public uiclock::ClockBackend {
 public:
  // Installs itself as the clock in use; the destructor puts the previous clock back.
  explicit VirtualClock(double start_seconds = 0.0);
  ~VirtualClock() override;
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  double now() const override;
  void submit(std::shared_ptr<uiclock::PendingCall> call) override;

  // Moves time forward by `seconds`, running on the calling thread each call due by then, in
  // (due, scheduling) order, with the clock set to the call's due time while it runs; calls
  // scheduled meanwhile run too when they fall due within the window.
  void advance(double seconds);
  // One turn of the event loop: runs the calls due now that were scheduled before it began;
  // a call they schedule with delay 0 waits for the next turn.
  void run_due();
  // Calls waiting, cancelled ones not counted.
  std::size_t pending() const;
  // Whether a call waits that falls due at `due` (within a microsecond), so a test knows another
  // thread has scheduled it before moving time on.
  bool has_call_due_at(double due) const;
  // The time the earliest waiting call falls due; none when no call waits.
  std::optional<double> next_due() const;

 private:
  using Key = std::pair<double, std::uint64_t>;
  mutable std::mutex mutex_;
  double now_;
  std::map<Key, std::shared_ptr<uiclock::PendingCall>> queue_;
  uiclock::ClockBackend* previous_;
};

}  // namespace testsupport
