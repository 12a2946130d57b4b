/*
 * Times work on the steady wall clock and the thread's processor clock. A mark from start() goes
 * to since(), which subtracts it; the object keeps just the reading cost its constructor measured.
 */
#include <rulewright/bot/decision_clock.h>

#include <algorithm>

#if defined(__unix__) || defined(__APPLE__)
#include <time.h>
#define RULEWRIGHT_THREAD_CLOCK 1
#endif

namespace rulewright {

namespace {

using std::chrono::nanoseconds;

nanoseconds thread_time() {
#ifdef RULEWRIGHT_THREAD_CLOCK
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + nanoseconds(t.tv_nsec);
#else
  return std::chrono::duration_cast<nanoseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
#endif
}

}  // namespace

bool DecisionClock::has_thread_clock() {
#ifdef RULEWRIGHT_THREAD_CLOCK
  return true;
#else
  return false;
#endif
}

DecisionClock::DecisionClock() {
  // The least an empty measurement reads, taken the way since() reads.
  nanoseconds least = nanoseconds::max();
  // reading_cost_ is still 0 during these rounds, so since() takes nothing off; it is set after
  // the loop.
  for (int i = 0; i < 200; ++i) {
    const Mark mark = start();
    least = std::min(least, since(mark).own);
  }
  reading_cost_ = least;
}

DecisionClock::Mark DecisionClock::start() const {
  Mark m;
  m.own = thread_time();
  m.wall = std::chrono::steady_clock::now();
  return m;
}

DecisionTime DecisionClock::since(const Mark& start) const {
  DecisionTime t;
  const auto wall_end = std::chrono::steady_clock::now();
  const nanoseconds own_end = thread_time();
  t.wall = std::chrono::duration_cast<nanoseconds>(wall_end - start.wall);
  // With 900 ns measured, a reading cost of 300 and a wall time of 500, 600 is cut to 500.
  t.own = std::clamp(own_end - start.own - reading_cost_, nanoseconds(0), t.wall);
  return t;
}

}  // namespace rulewright
