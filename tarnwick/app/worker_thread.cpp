/*
 * Runs a body on a background thread and lets its owner wait for the end within a bound, which a
 * plain join cannot do. The thread's last act is to set done_ under the mutex and signal ended_;
 * join_for waits for that and only then joins. Gate works the same way with one flag that, once
 * open, stays open.
 */
#include <tarnlog/logger.h>
#include <tarnwick/app/worker_thread.h>

#include <exception>

namespace tarnwick::app {

WorkerThread::~WorkerThread() {
  request_stop();
  if (thread_.joinable()) thread_.join();
}

void WorkerThread::start(std::function<void(std::stop_token)> body) {
  {
    std::lock_guard lock(mutex_);
    if (started_) return;
    started_ = true;
  }
  thread_ = std::jthread([this, body = std::move(body)](std::stop_token stop) {
    try {
      body(stop);
    } catch (const std::exception& e) {
      TARN_LOG_ERROR("Background thread failed: {}", e.what());
    } catch (...) {
      TARN_LOG_ERROR("Background thread failed with an unknown error");
    }
    // Reached after an exception too, so a failed body does not leave join_for waiting out its
    // bound.
    std::lock_guard lock(mutex_);
    done_ = true;
    ended_.notify_all();
  });
}

void WorkerThread::request_stop() { thread_.request_stop(); }

bool WorkerThread::join_for(std::chrono::milliseconds bound) {
  {
    std::unique_lock lock(mutex_);
    if (!started_) return true;
    if (!ended_.wait_for(lock, bound, [this] { return done_; })) return false;
  }
  // With done_ set the thread has only its last few instructions left, so this join is brief. A
  // second call finds it no longer joinable.
  if (thread_.joinable()) thread_.join();
  return true;
}

bool WorkerThread::running() const {
  std::lock_guard lock(mutex_);
  return started_ && !done_;
}

void Gate::open() {
  std::lock_guard lock(mutex_);
  open_ = true;
  opened_.notify_all();
}

bool Gate::is_open() const {
  std::lock_guard lock(mutex_);
  return open_;
}

bool Gate::wait_for(std::chrono::milliseconds bound, const std::stop_token& stop) const {
  std::unique_lock lock(mutex_);
  // The result is the flag itself, so a gate that is open gives true even when a stop was
  // requested.
  return opened_.wait_for(lock, stop, bound, [this] { return open_; });
}

}  // namespace tarnwick::app
