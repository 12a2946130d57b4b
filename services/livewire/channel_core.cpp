#include <services/livewire/channel_core.h>
#include <services/livewire/channel_worker.h>
#include <services/livewire/frame_text.h>
#include <tarnlog/logger.h>
#include <uiclock/schedule_once.h>

#include <QObject>
#include <QThread>

#include <utility>

namespace livewire {

// The callbacks, shared with the deliveries waiting on the GUI thread's clock, so a delivery
// that runs after the manager is gone finds them cleared instead of touching a dead object.
struct ChannelCore::CallbackSlot {
  using EventFn = std::function<void(std::string, Json)>;
  using StatusFn = std::function<void(const std::string&)>;
  using KickFn = std::function<void(const std::string&, int)>;

  template <class Fn>
  static std::shared_ptr<const Fn> share(Fn fn) {
    return fn ? std::make_shared<const Fn>(std::move(fn)) : nullptr;
  }

  mutable std::mutex mutex;
  std::shared_ptr<const EventFn> on_event;
  std::shared_ptr<const StatusFn> on_status;
  std::shared_ptr<const KickFn> on_kicked;
  std::atomic<std::size_t> pending_events{0};  // scheduled on the GUI thread, not yet run

  template <class Fn>
  std::shared_ptr<const Fn> get(const std::shared_ptr<const Fn> CallbackSlot::*member) const {
    std::lock_guard lock(mutex);
    return this->*member;
  }
};

// The channel thread: its own event loop, with the worker alive for as long as the loop runs.
class ChannelCore::Thread : public QThread {
 public:
  explicit Thread(ChannelCore& core) : core_(core) {}
  Worker* worker() const { return worker_; }

 protected:
  void run() override {
    Worker worker(core_);
    worker_ = &worker;
    exec();
    worker_ = nullptr;
  }

 private:
  ChannelCore& core_;
  Worker* worker_ = nullptr;  // touched on the channel thread only
};

ChannelCore::ChannelCore(std::string name, ChannelPolicy& policy, ChannelTiming timing,
                         ChannelSetup setup, ChannelCallbacks callbacks)
    : name_(std::move(name)),
      policy_(policy),
      timing_(timing),
      setup_(std::move(setup)),
      clock_(setup_.clock ? setup_.clock : steady_channel_clock()),
      callbacks_(std::make_shared<CallbackSlot>()) {
  callbacks_->on_event = CallbackSlot::share(std::move(callbacks.on_event));
  callbacks_->on_status = CallbackSlot::share(std::move(callbacks.on_status));
  callbacks_->on_kicked = CallbackSlot::share(std::move(callbacks.on_kicked));
}

ChannelCore::~ChannelCore() {
  {
    std::lock_guard lock(control_);
    stop_requested_ = true;
    hard_stop_ = true;
    restart_pending_ = false;
    if (state_ == ThreadState::running) post_locked([](Worker& w) { w.on_wake(); });
  }
  // No caller starts the channel any more, so thread_ stays as it is without the lock.
  if (thread_) thread_->wait();
  mailbox_.reset();
  thread_.reset();
  std::lock_guard lock(callbacks_->mutex);
  callbacks_->on_event.reset();
  callbacks_->on_status.reset();
  callbacks_->on_kicked.reset();
}

void ChannelCore::post_locked(std::function<void(Worker&)> task) {
  Thread* thread = thread_.get();
  QMetaObject::invokeMethod(
      mailbox_.get(),
      [thread, task = std::move(task)] {
        if (Worker* w = thread->worker()) task(*w);
      },
      Qt::QueuedConnection);
}

void ChannelCore::start() {
  std::unique_lock lock(control_);
  for (;;) {
    if (state_ == ThreadState::running) {
      if (!stop_requested_ && !hard_stop_) return;
      // The thread is winding down after a stop: it starts a new run instead of ending.
      stop_requested_ = false;
      hard_stop_ = false;
      restart_pending_ = true;
      ++generation_;
      post_locked([](Worker& w) { w.on_wake(); });
      return;
    }
    if (!thread_) break;
    // The old thread has decided to end, but may still run a task that takes the lock; it is
    // joined without it (and another caller may start the channel meanwhile).
    std::unique_ptr<Thread> old = std::move(thread_);
    std::unique_ptr<QObject> old_mailbox = std::move(mailbox_);
    lock.unlock();
    old->wait();
    old_mailbox.reset();
    old.reset();
    lock.lock();
  }
  stop_requested_ = false;
  hard_stop_ = false;
  restart_pending_ = false;
  ++generation_;
  thread_ = std::make_unique<Thread>(*this);
  thread_->setObjectName(QString::fromStdString(name_));
  mailbox_ = std::make_unique<QObject>();
  mailbox_->moveToThread(thread_.get());
  state_ = ThreadState::running;
  post_locked([](Worker& w) { w.begin_run(); });
  thread_->start();
}

void ChannelCore::stop() {
  std::lock_guard lock(control_);
  hard_stop_ = true;
  stop_requested_ = true;
  restart_pending_ = false;
  if (state_ != ThreadState::running) {
    TARN_LOG_DEBUG("{}: stop while no channel thread runs", name_);
    return;
  }
  post_locked([](Worker& w) { w.on_wake(); });
}

void ChannelCore::send_json(const Json& payload) {
  std::string frame = encode_frame(payload);
  std::lock_guard lock(control_);
  if (state_ != ThreadState::running) {
    TARN_LOG_DEBUG("{}: no channel thread runs; frame dropped", name_);
    return;
  }
  post_locked([generation = generation_, frame = std::move(frame)](Worker& w) mutable {
    w.enqueue(generation, std::move(frame));
  });
}

bool ChannelCore::has_stopped_for_good() const {
  std::lock_guard lock(control_);
  return hard_stop_;
}

bool ChannelCore::is_thread_alive() const {
  std::lock_guard lock(control_);
  return state_ == ThreadState::running;
}

void ChannelCore::set_on_event(std::function<void(std::string, Json)> on_event) {
  auto shared = CallbackSlot::share(std::move(on_event));
  std::lock_guard lock(callbacks_->mutex);
  callbacks_->on_event = std::move(shared);
}

void ChannelCore::set_on_status(std::function<void(const std::string&)> on_status) {
  auto shared = CallbackSlot::share(std::move(on_status));
  std::lock_guard lock(callbacks_->mutex);
  callbacks_->on_status = std::move(shared);
}

void ChannelCore::set_on_kicked(std::function<void(const std::string&, int)> on_kicked) {
  auto shared = CallbackSlot::share(std::move(on_kicked));
  std::lock_guard lock(callbacks_->mutex);
  callbacks_->on_kicked = std::move(shared);
}

void ChannelCore::emit_status(const std::string& status) {
  connected_.store(status == "connected");
  if (!callbacks_->get(&CallbackSlot::on_status)) return;
  uiclock::schedule_once([slot = callbacks_, status] {
    if (auto fn = slot->get(&CallbackSlot::on_status)) (*fn)(status);
  });
}

bool ChannelCore::emit_event(std::string type, Json data) {
  if (!callbacks_->get(&CallbackSlot::on_event)) return true;
  if (callbacks_->pending_events.load() >= setup_.max_pending_events) return false;
  ++callbacks_->pending_events;
  uiclock::schedule_once(
      [slot = callbacks_, type = std::move(type), data = std::move(data)]() mutable {
        --slot->pending_events;
        if (auto fn = slot->get(&CallbackSlot::on_event)) (*fn)(std::move(type), std::move(data));
      });
  return true;
}

void ChannelCore::emit_kicked(const std::string& reason, int code) {
  if (!callbacks_->get(&CallbackSlot::on_kicked)) return;
  uiclock::schedule_once([slot = callbacks_, reason, code] {
    if (auto fn = slot->get(&CallbackSlot::on_kicked)) (*fn)(reason, code);
  });
}

}  // namespace livewire
