#include <tarnwick/game/round_pacer.h>

#include <uiclock/pacer.h>
#include <uiclock/schedule_once.h>

namespace tarnwick::game {

bool RoundPacer::sleep(double seconds) {
  if (stop_.stop_requested()) return false;
  ++sleeps_;
  wakes_at_ = uiclock::now_seconds() + (seconds > 0 ? seconds : 0.0);
  // A stop that comes as the alarm rings ends the wait too.
  return uiclock::sleep_for(seconds, stop_, &waiting_) && !stop_.stop_requested();
}

bool RoundPacer::wait_until(const std::function<bool()>& ready, double step,
                            const std::function<void()>& each_step) {
  for (;;) {
    if (stop_.stop_requested()) return false;
    if (ready()) return true;
    if (each_step) each_step();
    if (!sleep(step)) return false;
  }
}

}  // namespace tarnwick::game
