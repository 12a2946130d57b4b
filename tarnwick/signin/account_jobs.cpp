/*
 * Chains jobs through start_next(): it takes one from the queue, runs its work on a worker, and is
 * called again once that job's done callback has run. The queue and running_ are used on the GUI
 * thread without a lock, while the working flag is shared with the worker under a mutex.
 */
#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>
#include <tarnwick/signin/account_jobs.h>

#include <exception>

namespace tarnwick::signin {

AccountJobs::~AccountJobs() {
  queue_.clear();
  wait_idle();
}

void AccountJobs::run(std::function<void()> work, std::function<void()> done) {
  queue_.push_back({std::move(work), std::move(done)});
  if (!running_) start_next();
}

// Watches the work alone: the job's done callback may still be pending when this returns.
void AccountJobs::wait_idle() const {
  std::unique_lock lock(worker_->mutex);
  worker_->idle.wait(lock, [this] { return !worker_->working; });
}

void AccountJobs::start_next() {
  if (queue_.empty()) {
    running_ = false;
    return;
  }
  running_ = true;
  Job job = std::move(queue_.front());
  queue_.pop_front();
  {
    // Set before the hand-over, so a wait_idle() right after run() cannot slip past a job the
    // worker has not begun.
    std::lock_guard lock(worker_->mutex);
    worker_->working = true;
  }
  const bool started = backendlink::run_async(
      [work = std::move(job.work), worker = worker_] {
        try {
          if (work) work();
        } catch (const std::exception& e) {
          TARN_LOG_ERROR("A sign-in request failed: {}", e.what());
        }
        std::lock_guard lock(worker->mutex);
        worker->working = false;
        worker->idle.notify_all();
      },
      [this, done = std::move(job.done)] {
        try {
          if (done) done();
        } catch (const std::exception& e) {
          TARN_LOG_ERROR("Handling a sign-in answer failed: {}", e.what());
        }
        // running_ is still true while done runs, so a job added from inside done only queues up
        // and is started here.
        start_next();
      },
      this);
  if (!started) {
    // The service layer has stopped: nothing more will run, so the queue ends here.
    TARN_LOG_WARN("A sign-in request was not started: the services have stopped.");
    queue_.clear();
    running_ = false;
    std::lock_guard lock(worker_->mutex);
    worker_->working = false;
    worker_->idle.notify_all();
  }
}

}  // namespace tarnwick::signin
