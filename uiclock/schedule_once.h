// The clock of the GUI thread: schedule_once runs a callable on the GUI thread after a delay and
// may be called from any thread. Its time source is replaceable, so tests run it on a virtual
// clock.
#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace uiclock {

using Callback = std::function<void()>;

// One call waiting on a clock. A backend runs it only when `claim` succeeds, so a cancel that
// races with the run either stops it or comes too late, never both.
struct PendingCall {
  Callback fn;
  double due = 0.0;       // time of the clock at which it falls due
  std::uint64_t seq = 0;  // order of scheduling: calls due together run by it
  std::atomic<bool> settled{false};

  bool claim() { return !settled.exchange(true); }
};

// Handle of a scheduled call; copies share the call. An empty handle cancels nothing.
class ScheduledCall {
 public:
  ScheduledCall() = default;
  explicit ScheduledCall(std::shared_ptr<PendingCall> call) : call_(std::move(call)) {}

  // Stops the call if it has not run yet; harmless afterwards.
  void cancel() const;
  // True while the call waits: neither run nor cancelled.
  bool pending() const;

 private:
  std::shared_ptr<PendingCall> call_;
};

// A time source with its queue of calls. The default one runs calls on the thread of the Qt
// application object through a timer started there.
class ClockBackend {
 public:
  virtual ~ClockBackend() = default;
  // Monotonic seconds.
  virtual double now() const = 0;
  // Takes a call whose `due` and `seq` are set; may be called from any thread.
  virtual void submit(std::shared_ptr<PendingCall> call) = 0;
};

// Runs `fn` on the GUI thread once `delay_seconds` have passed (0: at the next turn of the event
// loop, never inside this call). A negative delay counts as 0.
ScheduledCall schedule_once(Callback fn, double delay_seconds = 0.0);
// For backends: runs a call that falls due unless it was cancelled; an exception it throws is
// logged, never passed on into the event loop.
void run_claimed(PendingCall& call);
// schedule_once tied to `owner`: the call is cancelled when the owner is destroyed first, so a
// widget's deferred step never runs on a dead widget. Call it on the owner's thread.
ScheduledCall schedule_once_for(QObject* owner, Callback fn, double delay_seconds = 0.0);
// The sequence number the next scheduled call will get (for clocks that run by turns).
std::uint64_t next_sequence();
// Same as call.cancel().
void unschedule(const ScheduledCall& call);
// The current time of the clock in use, in seconds.
double now_seconds();

// Makes `backend` the clock in use (nullptr: the default Qt clock) and returns the one it replaces.
// The caller keeps ownership and must reinstall the previous clock before destroying its own;
// once this returns, no other thread is still scheduling on the clock replaced.
ClockBackend* install_backend(ClockBackend* backend);
ClockBackend& default_backend();

}  // namespace uiclock
