/*
 * Chooses where a background job runs and contains whatever its two halves throw. A mutex-guarded
 * slot holds the installed runner weakly, and a caller locks it into a shared_ptr first, so the
 * runner outlives the call made on it. start_job prefers the caller's runner, then the installed
 * one, then the library's own pool. On the worker, run_work runs the job's work; deliver then
 * passes the result handler to schedule_once, where run_callback runs it.
 */
#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>
#include <uiclock/schedule_once.h>

#include <QThreadPool>

#include <nlohmann/json.hpp>

#include <exception>
#include <mutex>

namespace backendlink {

namespace {

struct RunnerSlot {
  std::mutex mutex;
  std::weak_ptr<JobRunner> runner;
  // A weak pointer that fails to lock looks the same whether it was never set or its runner has
  // died. This flag tells the two apart: the first leads to the pool, the second to a refusal.
  bool installed = false;
};

RunnerSlot& slot() {
  static RunnerSlot instance;
  return instance;
}

// For tools and tests that run no service host. Destroyed (after waiting for its jobs) when the
// library unloads.
QThreadPool& own_pool() {
  static QThreadPool instance;
  return instance;
}

// The installed runner; `gone` when one was installed and no longer exists.
std::shared_ptr<JobRunner> installed_runner(bool& gone) {
  auto& s = slot();
  std::lock_guard lock(s.mutex);
  auto runner = s.runner.lock();
  gone = s.installed && !runner;
  return runner;
}

}  // namespace

void set_job_runner(std::weak_ptr<JobRunner> runner) {
  auto& s = slot();
  std::lock_guard lock(s.mutex);
  // An empty or already expired pointer counts as not installed, so jobs go to the pool instead of
  // being refused.
  s.installed = !runner.expired();
  s.runner = std::move(runner);
}

namespace detail {

bool start_job(JobRunner* runner, std::function<void()> job) {
  // Keeps the installed runner alive until this function returns, because `runner` is only a raw
  // pointer into it.
  std::shared_ptr<JobRunner> held;
  if (runner == nullptr) {
    bool gone = false;
    held = installed_runner(gone);
    if (gone) {
      TARN_LOG_WARN("A background call was refused: the services have ended.");
      return false;
    }
    runner = held.get();
  }
  if (runner != nullptr) return runner->start_job(std::move(job));
  own_pool().start(std::move(job));
  return true;
}

std::string job_language(JobRunner* runner) {
  if (runner != nullptr) return runner->language();
  bool gone = false;
  const auto held = installed_runner(gone);
  // A runner that has gone gives "en" here without a word; the refusal comes from start_job, which
  // run_async_on calls next.
  return held ? held->language() : "en";
}

void deliver(std::function<void()> fn) { uiclock::schedule_once(std::move(fn)); }

std::string context_text(const QObject* context) {
  if (context == nullptr) return {};
  std::string text = std::string(" (for ") + context->metaObject()->className();
  if (!context->objectName().isEmpty()) text += " '" + context->objectName().toStdString() + "'";
  return text + ")";
}

bool run_work(const std::string& where, const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("A background call failed{}: {}; its caller gets the failure result", where,
                   e.what());
  } catch (...) {
    TARN_LOG_ERROR("A background call failed{}; its caller gets the failure result", where);
  }
  return false;
}

void run_callback(const std::string& where, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("The result handler of a background call failed{}: {}", where, e.what());
  } catch (...) {
    TARN_LOG_ERROR("The result handler of a background call failed{}", where);
  }
}

}  // namespace detail

bool wait_for_async_calls(std::chrono::milliseconds timeout) {
  bool gone = false;
  if (const auto runner = installed_runner(gone)) return runner->wait_for_jobs(timeout);
  return own_pool().waitForDone(static_cast<int>(timeout.count()));
}

}  // namespace backendlink
