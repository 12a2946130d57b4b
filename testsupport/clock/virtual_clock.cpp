/*
 * Keeps scheduled calls in a map sorted by due time and then sequence number, and runs them on the
 * thread that moves the time. The mutex guards the time and the queue, and is released around each
 * call. A settled call stays queued until its time comes, so the queries skip it.
 */
#include <testsupport/clock/virtual_clock.h>

namespace testsupport {

namespace {
// Sums of decimal delays (0.1 + 0.05) must still meet a target of 0.15.
constexpr double EPSILON = 1e-9;
}  // namespace

VirtualClock::VirtualClock(double start_seconds)
    : now_(start_seconds), previous_(uiclock::install_backend(this)) {}

VirtualClock::~VirtualClock() { uiclock::install_backend(previous_); }

double VirtualClock::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void VirtualClock::submit(std::shared_ptr<uiclock::PendingCall> call) {
  std::lock_guard lock(mutex_);
  // The key is built first because the next line moves the pointer away.
  Key key{call->due, call->seq};
  queue_.emplace(key, std::move(call));
}

void VirtualClock::advance(double seconds) {
  double target;
  {
    std::lock_guard lock(mutex_);
    target = now_ + (seconds > 0 ? seconds : 0.0);
  }
  for (;;) {
    std::shared_ptr<uiclock::PendingCall> call;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty() || queue_.begin()->first.first > target + EPSILON) break;
      call = std::move(queue_.begin()->second);
      // An overdue call runs at the present time, so the clock does not step back.
      if (call->due > now_) now_ = call->due;
      queue_.erase(queue_.begin());
    }
    // Runs unlocked: the call may schedule further calls.
    uiclock::run_claimed(*call);
  }
  std::lock_guard lock(mutex_);
  now_ = target;
}

void VirtualClock::run_due() {
  std::uint64_t limit;
  {
    std::lock_guard lock(mutex_);
    // Calls numbered from here on belong to the next turn.
    limit = uiclock::next_sequence();
  }
  for (;;) {
    std::shared_ptr<uiclock::PendingCall> call;
    {
      std::lock_guard lock(mutex_);
      // The search starts afresh each round, since the call just run may have changed the queue.
      auto it = queue_.begin();
      while (it != queue_.end() && it->first.first <= now_ + EPSILON && it->first.second >= limit)
        ++it;
      if (it == queue_.end() || it->first.first > now_ + EPSILON) break;
      call = std::move(it->second);
      queue_.erase(it);
    }
    uiclock::run_claimed(*call);
  }
}

std::size_t VirtualClock::pending() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& [key, call] : queue_) {
    if (!call->settled.load()) ++n;
  }
  return n;
}

bool VirtualClock::has_call_due_at(double due) const {
  std::lock_guard lock(mutex_);
  for (const auto& [key, call] : queue_) {
    if (!call->settled.load() && std::abs(key.first - due) < 1e-6) return true;
  }
  return false;
}

std::optional<double> VirtualClock::next_due() const {
  std::lock_guard lock(mutex_);
  for (const auto& [key, call] : queue_) {
    if (!call->settled.load()) return key.first;
  }
  return std::nullopt;
}

}  // namespace testsupport
