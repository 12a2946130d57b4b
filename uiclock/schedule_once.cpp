#include <tarnlog/logger.h>
#include <uiclock/schedule_once.h>

#include <algorithm>
#include <exception>
#include <mutex>

namespace uiclock {

namespace {

std::atomic<ClockBackend*> g_backend{nullptr};
std::atomic<std::uint64_t> g_next_seq{0};

// Held while a clock is in use and to replace it: a clock that is replaced, and then destroyed by
// its owner, is in use by no other thread (a worker handing over its result, say). A plain mutex:
// with a reader-writer lock, busy workers kept the replacing thread waiting.
std::mutex& backend_mutex() {
  static std::mutex m;
  return m;
}

ClockBackend& backend() {
  ClockBackend* b = g_backend.load();
  return b != nullptr ? *b : default_backend();
}

}  // namespace

void ScheduledCall::cancel() const {
  if (call_) call_->settled.store(true);
}

bool ScheduledCall::pending() const { return call_ && !call_->settled.load(); }

ScheduledCall schedule_once(Callback fn, double delay_seconds) {
  auto call = std::make_shared<PendingCall>();
  call->fn = std::move(fn);
  std::lock_guard in_use(backend_mutex());
  ClockBackend& b = backend();
  call->due = b.now() + std::max(0.0, delay_seconds);
  call->seq = g_next_seq.fetch_add(1);
  b.submit(call);
  return ScheduledCall(call);
}

void run_claimed(PendingCall& call) {
  if (!call.claim()) return;
  try {
    call.fn();
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("Scheduled callback failed: {}", e.what());
  } catch (...) {
    TARN_LOG_ERROR("Scheduled callback failed with an unknown error");
  }
}

ScheduledCall schedule_once_for(QObject* owner, Callback fn, double delay_seconds) {
  // The watch on the owner ends when the call runs, or with the owner.
  auto watch = std::make_shared<QMetaObject::Connection>();
  ScheduledCall call = schedule_once(
      [fn = std::move(fn), watch] {
        QObject::disconnect(*watch);
        fn();
      },
      delay_seconds);
  *watch = QObject::connect(owner, &QObject::destroyed, owner, [call] { call.cancel(); });
  return call;
}

void unschedule(const ScheduledCall& call) { call.cancel(); }

std::uint64_t next_sequence() { return g_next_seq.load(); }

double now_seconds() {
  std::lock_guard in_use(backend_mutex());
  return backend().now();
}

ClockBackend* install_backend(ClockBackend* b) {
  std::lock_guard replacing(backend_mutex());
  return g_backend.exchange(b);
}

}  // namespace uiclock
