// The time of a channel thread: a monotonic clock and one-shot timers that fire on the thread of
// a given object. Every wait of a channel (back-off, heartbeat, opening and closing deadlines)
// goes through it, so tests drive a channel on a virtual clock.
#pragma once

#include <functional>
#include <memory>

class QObject;

namespace livewire {

// What a timer is for; a virtual clock lets a test pick the waits it is interested in.
enum class TimerUse { back_off, heartbeat, opening, closing };

// A started timer; destroying it cancels the call if it has not run yet.
class ChannelTimer {
 public:
  virtual ~ChannelTimer() = default;
};

class ChannelClock {
 public:
  virtual ~ChannelClock() = default;
  // Monotonic seconds.
  virtual double now() const = 0;
  // Runs `fire` once, `seconds` from now (a negative or invalid time counts as 0), as a call
  // posted to `context`'s thread, never inside this call. Called on that thread; the handle is
  // destroyed there too.
  virtual std::unique_ptr<ChannelTimer> start_timer(QObject* context, TimerUse use, double seconds,
                                                    std::function<void()> fire) = 0;
};

// Steady time and Qt timers.
std::shared_ptr<ChannelClock> steady_channel_clock();

}  // namespace livewire
