/*
 * Hands one decision between threads through a mutex-guarded state block that the event shares
 * with the alarm of each wait. A set stores the flag, cards and verdict together and then wakes
 * the waiters; a wait sleeps until the flag, its alarm or a stop request. Waiting does not clear
 * the flag, so an event used again needs a clear first.
 */
#include <tarnwick/game/seat_event.h>
#include <uiclock/schedule_once.h>

#include <QCoreApplication>
#include <QThread>

#include <stdexcept>
#include <utility>

namespace tarnwick::game {

SeatEvent::SeatEvent() : state_(std::make_shared<State>()) {}

void SeatEvent::set(rulewright::Cards cards, ThrowVerdict verdict) {
  {
    std::lock_guard lock(state_->mutex);
    state_->set = true;
    state_->cards = std::move(cards);
    state_->verdict = std::move(verdict);
  }
  state_->changed.notify_all();
}

void SeatEvent::clear() {
  std::lock_guard lock(state_->mutex);
  state_->set = false;
  state_->cards.clear();
  state_->verdict = {};
}

bool SeatEvent::is_set() const {
  std::lock_guard lock(state_->mutex);
  return state_->set;
}

rulewright::Cards SeatEvent::cards() const {
  std::lock_guard lock(state_->mutex);
  return state_->cards;
}

ThrowVerdict SeatEvent::verdict() const {
  std::lock_guard lock(state_->mutex);
  return state_->verdict;
}

bool SeatEvent::wait_for(double seconds, const std::stop_token& stop) const {
  if (QCoreApplication* app = QCoreApplication::instance();
      app != nullptr && QThread::currentThread() == app->thread())
    throw std::logic_error("SeatEvent::wait_for called on the GUI thread");
  const std::shared_ptr<State> st = state_;
  {
    std::lock_guard lock(st->mutex);
    if (st->set) return true;
  }
  // Tested after the flag, so a decision already made wins over a stop.
  if (stop.stop_requested()) return false;
  // Guarded by the state's mutex: the alarm rang.
  auto rang = std::make_shared<bool>(false);
  // The callback owns the state and the flag it writes, so a late ring touches neither the event
  // nor this frame.
  const uiclock::ScheduledCall alarm = uiclock::schedule_once(
      [st, rang] {
        {
          std::lock_guard lock(st->mutex);
          *rang = true;
        }
        st->changed.notify_all();
      },
      seconds);
  std::unique_lock lock(st->mutex);
  st->changed.wait(lock, stop, [&] { return st->set || *rang; });
  const bool set = st->set;
  // The alarm's callback takes this mutex, so the lock is not held across the cancel.
  lock.unlock();
  alarm.cancel();
  return set;
}

}  // namespace tarnwick::game
