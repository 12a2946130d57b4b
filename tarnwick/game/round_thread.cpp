/*
 * Runs one round at a time on its own thread and tracks its end through a flag in a shared Run. A
 * stop is only a request; a poll on the GUI clock sees the flag, joins the thread, raises the
 * epoch and runs the caller's next step. Where both locks are held, the owner's mutex is taken
 * before the run's.
 */
#include <tarnwick/game/round_thread.h>

#include <tarnlog/logger.h>
#include <uiclock/schedule_once.h>

#include <condition_variable>
#include <exception>

namespace tarnwick::game {

namespace {
// How often a pending stop looks whether the round's thread has ended.
constexpr double STOP_POLL_SECONDS = 0.02;
}  // namespace

// The thread uses this through a plain pointer, so a Run must be joined before its last owner lets
// go.
struct RoundThread::Run {
  std::stop_source stop;
  std::shared_ptr<RoundPacer> pacer;
  std::mutex mutex;
  std::condition_variable ended_cv;
  bool ended = false;
  std::thread thread;
};

RoundThread::RoundThread(std::stop_token app_stop) : app_stop_(std::move(app_stop)) {
  // If the token is already stopped, the callback runs right here, finds no run and does nothing;
  // start() then refuses.
  if (app_stop_.stop_possible())
    on_app_stop_.emplace(app_stop_, std::function<void()>([this] { request_stop(); }));
}

RoundThread::~RoundThread() {
  // Goes first: its destruction waits for a callback running on another thread, so none can reach
  // this object afterwards.
  on_app_stop_.reset();
  request_stop();
  std::shared_ptr<Run> run;
  {
    std::lock_guard lock(mutex_);
    run = std::move(run_);
  }
  // Joined outside the lock, so a round that calls back into this object on its way out does not
  // deadlock.
  if (run && run->thread.joinable()) run->thread.join();
}

bool RoundThread::start(std::function<void(RoundPacer&)> body) {
  if (app_stop_.stop_requested()) return false;
  std::lock_guard lock(mutex_);
  if (run_) {
    {
      std::lock_guard ended(run_->mutex);
      if (!run_->ended) return false;
    }
    if (run_->thread.joinable()) run_->thread.join();
  }
  auto run = std::make_shared<Run>();
  run->pacer = std::make_shared<RoundPacer>(run->stop.get_token());
  run->thread = std::thread([run_ptr = run.get(), body = std::move(body)] {
    try {
      body(*run_ptr->pacer);
    } catch (const std::exception& e) {
      TARN_LOG_ERROR("The round ended with an error: {}", e.what());
    } catch (...) {
      TARN_LOG_ERROR("The round ended with an unknown error");
    }
    // The flag is set under the mutex that join_for waits with, so the wake-up cannot be missed.
    std::lock_guard ended(run_ptr->mutex);
    run_ptr->ended = true;
    run_ptr->ended_cv.notify_all();
  });
  run_ = std::move(run);
  return true;
}

void RoundThread::request_stop() {
  std::lock_guard lock(mutex_);
  if (run_) run_->stop.request_stop();
}

bool RoundThread::running() const {
  std::lock_guard lock(mutex_);
  if (!run_) return false;
  std::lock_guard ended(run_->mutex);
  return !run_->ended;
}

std::shared_ptr<RoundPacer> RoundThread::pacer() const {
  std::lock_guard lock(mutex_);
  if (!run_) return nullptr;
  std::lock_guard ended(run_->mutex);
  return run_->ended ? nullptr : run_->pacer;
}

void RoundThread::stop_then(std::function<void()> then) {
  request_stop();
  auto pending = std::make_shared<PendingStop>(PendingStop{++stop_request_, std::move(then)});
  schedule_poll(std::move(pending), 0.0);
}

void RoundThread::schedule_poll(std::shared_ptr<PendingStop> pending, double delay) {
  std::weak_ptr<int> alive = alive_;
  uiclock::schedule_once(
      [this, alive, pending = std::move(pending)]() mutable {
        // The expired handle is tested first, before any member is touched, as the owner may be
        // gone. With requests 1 and 2 pending, the poll of 1 sees 2 and drops out.
        if (!alive.lock() || pending->request != stop_request_) return;
        if (running()) {
          schedule_poll(std::move(pending), STOP_POLL_SECONDS);
          return;
        }
        join_for(std::chrono::milliseconds(0));
        // Raised before the next step runs, so a round started there already belongs to the new
        // epoch.
        ++epoch_;
        pending->then();
      },
      delay);
}

bool RoundThread::join_for(std::chrono::milliseconds timeout) {
  std::shared_ptr<Run> run;
  {
    std::lock_guard lock(mutex_);
    run = run_;
  }
  if (!run) return true;
  {
    std::unique_lock ended(run->mutex);
    if (!run->ended_cv.wait_for(ended, timeout, [&] { return run->ended; })) return false;
  }
  std::lock_guard lock(mutex_);
  // Another caller may have joined or replaced this run since the wait, so both are tested again
  // under the lock.
  if (run_ == run && run->thread.joinable()) run->thread.join();
  return true;
}

}  // namespace tarnwick::game
