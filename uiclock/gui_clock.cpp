// The default clock: calls are posted to the thread of the Qt application object, where one
// timer, armed for the earliest call, runs every call that has fallen due in (due, seq) order.

#include <tarnlog/logger.h>
#include <uiclock/schedule_once.h>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <map>
#include <utility>

namespace uiclock {

namespace {

// Calls closer than this to their due time run in the same pass, so that rounding of the
// timer's milliseconds never splits calls that fall due together.
constexpr double DUE_SLACK_SECONDS = 0.0005;

double steady_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Lives on the application's thread as a child of the application object, which owns it.
class Dispatcher : public QObject {
 public:
  explicit Dispatcher(QObject* parent) : QObject(parent), timer_(this) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { run_due(); });
  }

  void add(std::shared_ptr<PendingCall> call) {
    queue_.emplace(std::make_pair(call->due, call->seq), std::move(call));
    rearm();
  }

 private:
  void run_due() {
    const double now = steady_seconds() + DUE_SLACK_SECONDS;
    while (!queue_.empty() && queue_.begin()->first.first <= now) {
      auto call = std::move(queue_.begin()->second);
      queue_.erase(queue_.begin());
      run_claimed(*call);
    }
    rearm();
  }

  void rearm() {
    if (queue_.empty()) {
      timer_.stop();
      return;
    }
    const double wait = queue_.begin()->first.first - steady_seconds();
    const int ms = wait <= 0 ? 0 : static_cast<int>(std::ceil(wait * 1000.0));
    timer_.start(ms);
  }

  QTimer timer_;
  std::map<std::pair<double, std::uint64_t>, std::shared_ptr<PendingCall>> queue_;
};

QPointer<Dispatcher>& dispatcher_slot() {
  static QPointer<Dispatcher> slot;
  return slot;
}

class GuiClock final : public ClockBackend {
 public:
  double now() const override { return steady_seconds(); }

  void submit(std::shared_ptr<PendingCall> call) override {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
      TARN_LOG_WARN("schedule_once without a Qt application: call dropped");
      return;
    }
    // Always posted, also from the GUI thread: the timer must be started on the app's thread.
    QMetaObject::invokeMethod(
        app,
        [app, call = std::move(call)]() mutable {
          auto& slot = dispatcher_slot();
          Dispatcher* d = slot.data();
          if (d == nullptr) {
            d = new Dispatcher(app);
            slot = d;
          }
          d->add(std::move(call));
        },
        Qt::QueuedConnection);
  }
};

}  // namespace

ClockBackend& default_backend() {
  static GuiClock clock;
  return clock;
}

}  // namespace uiclock
