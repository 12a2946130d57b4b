// A background thread with one owner: started once, told to stop through its stop token, and
// joined within a bound. A gate lets a thread wait, stop-aware and bounded, for something that
// another thread settles.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace tarnwick::app {

class WorkerThread {
 public:
  WorkerThread() = default;
  // Requests the stop and joins.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Runs `body` on a new thread; an exception it throws is logged. Once only.
  void start(std::function<void(std::stop_token)> body);
  void request_stop();
  // True once the thread has ended and is joined (or never started); false when `bound` passed
  // first, with the thread still running.
  bool join_for(std::chrono::milliseconds bound);
  bool running() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable ended_;
  bool started_ = false;
  bool done_ = false;
  std::jthread thread_;
};

class Gate {
 public:
  void open();
  bool is_open() const;
  // True when open; false when `bound` passed or the stop was requested first.
  bool wait_for(std::chrono::milliseconds bound, const std::stop_token& stop) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable_any opened_;
  bool open_ = false;
};

}  // namespace tarnwick::app
