/*
 * Blocks a worker thread on a condition variable until a call on the GUI clock sets its alarm or a
 * stop request ends the wait. The waiting thread and the scheduled call share ownership of the
 * alarm, so it lives as long as either needs it.
 */
#include <uiclock/pacer.h>
#include <uiclock/schedule_once.h>

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace uiclock {

namespace {

struct Alarm {
  std::mutex mutex;
  std::condition_variable_any rung;
  bool due = false;
};

}  // namespace

bool sleep_for(double seconds, const std::stop_token& stop, std::atomic<int>* parked) {
  if (stop.stop_requested()) return false;
  if (QCoreApplication* app = QCoreApplication::instance();
      app != nullptr && QThread::currentThread() == app->thread())
    throw std::logic_error("clock::sleep_for called on the GUI thread");
  auto alarm = std::make_shared<Alarm>();
  const ScheduledCall call = schedule_once(
      [alarm] {
        std::lock_guard lock(alarm->mutex);
        alarm->due = true;
        alarm->rung.notify_all();
      },
      seconds);
  if (parked != nullptr) ++*parked;
  std::unique_lock lock(alarm->mutex);
  // The wait returns the predicate's last value, so a stop that arrives when the alarm is already
  // due still counts as time passed.
  const bool passed = alarm->rung.wait(lock, stop, [&alarm] { return alarm->due; });
  if (parked != nullptr) --*parked;
  if (!passed) call.cancel();
  return passed;
}

}  // namespace uiclock
