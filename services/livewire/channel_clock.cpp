/*
 * Supplies real time to channels: steady seconds, and one-shot Qt timers whose callback reaches
 * the context's thread through its event queue. A timeout only posts the call, and a flag shared
 * with the timer's handle is checked when the call runs, so destroying the handle cancels it even
 * after the timeout.
 */
#include <services/livewire/channel_clock.h>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <limits>

namespace livewire {

namespace {

class QtTimer final : public ChannelTimer {
 public:
  QtTimer(QObject* context, double seconds, std::function<void()> fire)
      : alive_(std::make_shared<bool>(true)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    // Posted rather than called from the timer's signal, so the callback may drop this handle.
    QObject::connect(
        &timer_, &QTimer::timeout, context,
        [context = QPointer<QObject>(context), alive = alive_, fire = std::move(fire)] {
          if (!context) return;
          QMetaObject::invokeMethod(
              context.data(),
              [alive, fire] {
                // The handle may have been destroyed while this call was queued; the shared flag
                // outlives it. It is a plain bool, so handle and call must stay on one thread.
                if (*alive) fire();
              },
              Qt::QueuedConnection);
        });
    timer_.start(milliseconds(seconds));
  }
  ~QtTimer() override { *alive_ = false; }

 private:
  static int milliseconds(double seconds) {
    // Written as a negation so that NaN gives 0 too.
    if (!(seconds > 0.0)) return 0;
    // Rounds up so a wait is not cut short: 0.0015 s becomes 2 ms.
    const double ms = std::ceil(seconds * 1000.0);
    return ms >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                 : static_cast<int>(ms);
  }

  std::shared_ptr<bool> alive_;
  QTimer timer_;
};

class SteadyClock final : public ChannelClock {
 public:
  double now() const override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
  std::unique_ptr<ChannelTimer> start_timer(QObject* context, TimerUse, double seconds,
                                            std::function<void()> fire) override {
    return std::make_unique<QtTimer>(context, seconds, std::move(fire));
  }
};

}  // namespace

std::shared_ptr<ChannelClock> steady_channel_clock() {
  static const auto clock = std::make_shared<SteadyClock>();
  return clock;
}

}  // namespace livewire
