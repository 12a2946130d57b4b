// Turns the event loop and the virtual clock a millisecond at a time until a condition holds: how
// the tests wait for calls that run on workers and come back through the clock. After the first
// hundred turns each turn leaves the workers a moment of wall time; the bound on the turns only
// guards a test against hanging.
#pragma once

#include <testsupport/clock/virtual_clock.h>

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace testsupport {

struct PumpOptions {
  unsigned long pause_us = 200;   // the wall time of a later turn
  bool deferred_deletes = false;  // each turn also deletes what deleteLater() left
};

// True once `done` holds; false when it still does not after the last turn.
template <class Pred>
bool pump_until(VirtualClock& clock, Pred done, PumpOptions options = {}) {
  for (int turn = 0; turn < 20000; ++turn) {
    if (done()) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (options.deferred_deletes)
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock.advance(0.001);
    if (turn > 100) QThread::usleep(options.pause_us);
  }
  return done();
}

}  // namespace testsupport
