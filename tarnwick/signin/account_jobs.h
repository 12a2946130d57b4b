// The sign-in's server work, run on a worker one job at a time in the order it was asked for, each
// job's result handed back on the GUI thread. One queue keeps a sign-out's token clearing from
// overtaking, or being overtaken by, a sign-in's token storing. Start jobs on the GUI thread.
#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace tarnwick::signin {

class AccountJobs : public QObject {
  Q_OBJECT

 public:
  AccountJobs() = default;
  // Waits for the job on the worker (its requests end by their time-outs); later jobs are dropped.
  ~AccountJobs() override;

  // `work` runs on a worker and must not touch widgets; `done` runs on the GUI thread afterwards
  // (not when this queue has gone by then). An exception in `work` is logged and `done` runs.
  void run(std::function<void()> work, std::function<void()> done = {});

  // A job that computes a value for `done`.
  template <class Result>
  void run_for(std::function<Result()> work, std::function<void(Result)> done) {
    auto slot = std::make_shared<Result>();
    run([work = std::move(work), slot] { *slot = work(); },
        [done = std::move(done), slot] {
          if (done) done(std::move(*slot));
        });
  }

  bool busy() const { return running_; }
  // Waits until the job on the worker has finished its work (tests and shut-down).
  void wait_idle() const;

 private:
  struct Job {
    std::function<void()> work;
    std::function<void()> done;
  };
  void start_next();

  std::deque<Job> queue_;
  bool running_ = false;
  struct Worker {
    std::mutex mutex;
    std::condition_variable idle;
    bool working = false;
  };
  std::shared_ptr<Worker> worker_ = std::make_shared<Worker>();
};

}  // namespace tarnwick::signin
