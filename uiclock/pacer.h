// Waits of a worker thread measured on the GUI clock, so a virtual clock drives them in tests as
// it drives schedule_once, and a stop request ends them at once.
#pragma once

#include <atomic>
#include <stop_token>

namespace uiclock {

// Sleeps `seconds` of the clock in use; true when they have passed, false when `stop` was
// requested first. Never call it on the GUI thread: the clock's calls run there. `parked`, when
// given, counts this wait from the moment its alarm is on the clock until it ends, so a test that
// drives a virtual clock knows when the waiting thread may be moved on.
bool sleep_for(double seconds, const std::stop_token& stop, std::atomic<int>* parked = nullptr);

}  // namespace uiclock
