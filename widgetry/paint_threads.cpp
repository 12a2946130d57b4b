#include <widgetry/paint_threads.h>

#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace widgetry {

void start_paint_threads() {
#ifdef __linux__
  QThreadPool* pool = QThreadPool::globalInstance();
  // A thread started later, in place of one that expired, would not be in the batch class.
  pool->setExpiryTimeout(-1);
  const int count = std::max(1, pool->maxThreadCount());
  struct Start {
    std::mutex mutex;
    std::condition_variable changed;
    int marked = 0;
    bool released = false;
  };
  const auto start = std::make_shared<Start>();
  constexpr auto DEADLINE = std::chrono::seconds(1);
  for (int i = 0; i < count; ++i) {
    pool->start([start, DEADLINE] {
      const sched_param batch{};
      pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
      std::unique_lock lock(start->mutex);
      ++start->marked;
      start->changed.notify_all();
      // Each task is held until all have run: so each has a thread of its own.
      start->changed.wait_for(lock, DEADLINE, [&] { return start->released; });
    });
  }
  std::unique_lock lock(start->mutex);
  start->changed.wait_for(lock, DEADLINE, [&] { return start->marked == count; });
  start->released = true;
  start->changed.notify_all();
#endif
}

}  // namespace widgetry
