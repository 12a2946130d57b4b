#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>

#include <QCoreApplication>
#include <QThreadPool>

#include <exception>

namespace backendlink {

namespace {

// Its own pool: long network calls never starve the pool other code shares. Destroyed (after
// waiting for its jobs) when the library unloads.
QThreadPool& pool() {
  static QThreadPool instance;
  return instance;
}

}  // namespace

namespace detail {

void start_on_worker(std::function<void()> work) {
  pool().start([work = std::move(work)] {
    try {
      work();
    } catch (const std::exception& e) {
      TARN_LOG_ERROR("Background call failed: {}", e.what());
    }
  });
}

void post_to_app_thread(std::function<void()> done) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    TARN_LOG_WARN("Background call finished with no application to report to");
    return;
  }
  QMetaObject::invokeMethod(app, std::move(done), Qt::QueuedConnection);
}

}  // namespace detail

bool wait_for_async_calls(std::chrono::milliseconds timeout) {
  return pool().waitForDone(static_cast<int>(timeout.count()));
}

}  // namespace backendlink
