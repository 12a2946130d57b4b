/*
 * Simulates time for channel timers: starting one stores an entry, and moving time takes the due
 * entries out and queues their callbacks on the thread of their context object. One mutex guards
 * the time, the pending entries and the record of started waits. Callbacks run later in that
 * thread's event loop, so a return from advance or fire_next does not mean they have run.
 */
#include <services/livewire/tests/virtual_channel_clock.h>

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <atomic>

namespace livewire::testing {

// The alive flag is shared with the queued callback, so a cancelled timer stays silent even after
// its entry has left the pending map.
struct VirtualChannelClock::Entry {
  double due = 0.0;
  std::uint64_t seq = 0;
  TimerUse use = TimerUse::back_off;
  QPointer<QObject> context;
  std::function<void()> fire;
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
};

namespace {

class VirtualTimer final : public ChannelTimer {
 public:
  VirtualTimer(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  // Destroying the handle cancels the timer. After it has fired this is harmless, as erasing a
  // missing key does nothing. The clock must outlive its handles, since the cancel function locks
  // its mutex.
  ~VirtualTimer() override { cancel_(); }

 private:
  std::function<void()> cancel_;
};

}  // namespace

double VirtualChannelClock::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

std::unique_ptr<ChannelTimer> VirtualChannelClock::start_timer(QObject* context, TimerUse use,
                                                               double seconds,
                                                               std::function<void()> fire) {
  auto entry = std::make_shared<Entry>();
  {
    std::lock_guard lock(mutex_);
    // A zero or negative wait is due at once, yet fires only when time is next moved.
    entry->due = now_ + (seconds > 0.0 ? seconds : 0.0);
    entry->seq = next_seq_++;
    entry->use = use;
    entry->context = context;
    entry->fire = std::move(fire);
    pending_.emplace(entry->seq, entry);
    // Records the wait as requested, before any clamping, and keeps it after the timer fires or is
    // cancelled.
    started_[use].push_back(seconds);
  }
  changed_.notify_all();
  return std::make_unique<VirtualTimer>([this, entry] {
    entry->alive->store(false);
    std::lock_guard lock(mutex_);
    pending_.erase(entry->seq);
  });
}

void VirtualChannelClock::fire_due(double until) {
  std::vector<std::shared_ptr<Entry>> due;
  {
    std::lock_guard lock(mutex_);
    for (auto it = pending_.begin(); it != pending_.end();) {
      // The small tolerance absorbs rounding in summed times.
      if (it->second->due <= until + 1e-9) {
        due.push_back(it->second);
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    now_ = std::max(now_, until);
  }
  // Entries arrive in start order, and the stable sort keeps that order for equal due times.
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a->due < b->due; });
  for (const auto& entry : due) {
    if (!entry->context) continue;
    QMetaObject::invokeMethod(
        entry->context.data(),
        [alive = entry->alive, fire = entry->fire] {
          if (alive->load()) fire();
        },
        Qt::QueuedConnection);
  }
}

void VirtualChannelClock::advance(double seconds) {
  double until = 0.0;
  {
    std::lock_guard lock(mutex_);
    until = now_ + std::max(0.0, seconds);
  }
  // Called with the mutex released, because fire_due locks it again.
  fire_due(until);
}

bool VirtualChannelClock::fire_next(TimerUse use, std::chrono::milliseconds limit) {
  double due = 0.0;
  {
    std::unique_lock lock(mutex_);
    const auto find = [&] {
      std::shared_ptr<Entry> first;
      for (const auto& [seq, entry] : pending_)
        if (entry->use == use && (!first || entry->due < first->due)) first = entry;
      return first;
    };
    std::shared_ptr<Entry> next;
    // The predicate also stores the entry it finds. On equal due times the one started first wins.
    if (!changed_.wait_for(lock, limit, [&] { return (next = find()) != nullptr; })) return false;
    due = next->due;
  }
  fire_due(due);
  return true;
}

bool VirtualChannelClock::wait_for_started(TimerUse use, std::size_t count,
                                           std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] {
    const auto it = started_.find(use);
    return it != started_.end() && it->second.size() >= count;
  });
}

std::vector<double> VirtualChannelClock::started(TimerUse use) const {
  std::lock_guard lock(mutex_);
  const auto it = started_.find(use);
  return it == started_.end() ? std::vector<double>{} : it->second;
}

std::size_t VirtualChannelClock::pending(TimerUse use) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(
      pending_.begin(), pending_.end(), [use](const auto& e) { return e.second->use == use; }));
}

}  // namespace livewire::testing
