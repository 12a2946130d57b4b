// The time one decision of a computer player takes: by the wall clock, and its own cost. Each
// clock can only add to what the decision costs: the wall clock the time the thread was
// preempted, the thread's processor clock the system's work it is charged for (on virtual
// machines it jumps by tens of microseconds while the wall clock stands still). The own cost is
// therefore the lesser of the two readings.
#pragma once

#include <chrono>

namespace rulewright {

struct DecisionTime {
  std::chrono::nanoseconds wall{0};
  std::chrono::nanoseconds own{0};  // never above `wall`
};

class DecisionClock {
 public:
  struct Mark {
    std::chrono::steady_clock::time_point wall;
    std::chrono::nanoseconds own;
  };

  // Measures what a reading of the thread's processor clock costs, to take it off every `own`.
  DecisionClock();

  Mark start() const;
  DecisionTime since(const Mark& start) const;

  // False where the platform has no processor clock of a thread; `own` is the wall time there.
  // Reading it costs some hundreds of nanoseconds, so only runs that report times take them.
  static bool has_thread_clock();
  std::chrono::nanoseconds reading_cost() const { return reading_cost_; }

 private:
  std::chrono::nanoseconds reading_cost_{0};
};

}  // namespace rulewright
