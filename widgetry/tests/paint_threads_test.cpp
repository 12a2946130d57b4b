#include <widgetry/paint_threads.h>

#include <QThreadPool>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#ifdef __linux__
#include <sched.h>

namespace {

// Each thread of the shared pool, whichever piece of work it takes, is in the batch class: a
// piece of a fill never takes the core from the GUI thread that waits for it.
TEST(PaintThreadsTest, EveryThreadOfTheSharedPoolRunsInTheBatchClass) {
  widgetry::start_paint_threads();
  QThreadPool* pool = QThreadPool::globalInstance();
  std::mutex mutex;
  std::vector<int> policies;
  for (int i = 0; i < 4 * pool->maxThreadCount(); ++i) {
    pool->start([&] {
      const int policy = sched_getscheduler(0);
      std::lock_guard lock(mutex);
      policies.push_back(policy);
    });
  }
  ASSERT_TRUE(pool->waitForDone(10000));
  ASSERT_FALSE(policies.empty());
  for (const int policy : policies) EXPECT_EQ(policy, SCHED_BATCH);
}

}  // namespace
#endif
