// Websocket frames from a hostile server as a channel reads them, through the websocket client and
// the channel thread: pings and pongs, close frames with any code and reason, fragmented and
// oversize control frames, masked server frames, reserved bits and opcodes, fragmented messages
// and frames cut short. The first byte chooses the channel, the rest are frames (see
// wire_frames.h). Every ping before the end is answered with its payload, every whole message
// before the end reaches the GUI thread as the channel reads it, and the channel is told the end
// the protocol gives: the server's close code and reason, a normal end for 1000 and 1001, the
// client's own close code for a frame the protocol forbids, a drop when the server just stops.
#include <fuzz/fuzz_check.h>
#include <fuzz/fuzz_input.h>
#include <fuzz/log_to_nowhere.h>
#include <services/livewire/channel_core.h>
#include <services/livewire/fuzz/wire_frames.h>
#include <services/livewire/fuzz/ws_answering_server.h>
#include <uiclock/schedule_once.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using livewire::ChannelKind;
using livewire::ConnectionEnd;
using livewire::Json;
using livewire::TimerUse;
using livewire::fuzzing::WireExpectation;

constexpr auto LIMIT = std::chrono::seconds(8);

// Real timers for the opening and closing limits; the back-off waits until the next input fires
// it, and the heartbeat never fires (its watchdog would end connections the input did not).
class FuzzClock final : public livewire::ChannelClock {
 public:
  struct Held {
    QPointer<QObject> context;
    std::function<void()> fire;
    bool alive = true;  // channel thread only
  };
  class Handle final : public livewire::ChannelTimer {
   public:
    explicit Handle(std::shared_ptr<Held> held) : held_(std::move(held)) {}
    ~Handle() override { held_->alive = false; }

   private:
    std::shared_ptr<Held> held_;
  };

  double now() const override { return steady_->now(); }
  std::unique_ptr<livewire::ChannelTimer> start_timer(QObject* context, TimerUse use,
                                                      double seconds,
                                                      std::function<void()> fire) override {
    if (use == TimerUse::opening || use == TimerUse::closing)
      return steady_->start_timer(context, use, seconds, std::move(fire));
    auto held = std::make_shared<Held>(Held{context, std::move(fire)});
    if (use == TimerUse::back_off) {
      std::lock_guard lock(mutex_);
      back_off_ = held;
    }
    return std::make_unique<Handle>(held);
  }

  bool has_back_off() {
    std::lock_guard lock(mutex_);
    return back_off_ != nullptr;
  }
  // Runs the waiting back-off on its channel thread; false when none waits.
  bool fire_back_off() {
    std::shared_ptr<Held> held;
    {
      std::lock_guard lock(mutex_);
      held = std::exchange(back_off_, nullptr);
    }
    if (!held || !held->context) return false;
    QMetaObject::invokeMethod(
        held->context.data(),
        [held] {
          if (held->alive) held->fire();
        },
        Qt::QueuedConnection);
    return true;
  }

 private:
  std::shared_ptr<livewire::ChannelClock> steady_ = livewire::steady_channel_clock();
  std::mutex mutex_;
  std::shared_ptr<Held> back_off_;
};

// Connects to the fuzz server without a token or a session, and records each end it is told of.
class FuzzPolicy final : public livewire::ChannelPolicy {
 public:
  FuzzPolicy(std::string url, ChannelKind kind) : url_(std::move(url)), kind_(kind) {}

  ChannelKind kind() const override { return kind_; }
  std::string build_url() override { return url_; }
  livewire::HeaderPairs build_headers() override { return {}; }
  livewire::TokenCheck check_token() override { return livewire::TokenCheck::usable; }
  bool ensure_session() override { return true; }
  livewire::EndingOutcome outcome(const ConnectionEnd& end) const override {
    {
      std::lock_guard lock(mutex_);
      ends_.push_back(end);
    }
    // Due after every event handed over before it, so its run means they all have run.
    uiclock::schedule_once([this] {
      std::lock_guard lock(mutex_);
      ++settled_;
    });
    return kind_ == ChannelKind::table ? livewire::table_outcome(end)
                                       : livewire::presence_outcome(end);
  }
  void forget_session() override {}
  std::string failure_status() const override { return "error"; }
  std::string frame_after_connect() const override { return R"({"type":"hello"})"; }

  std::vector<ConnectionEnd> take_ends() {
    std::lock_guard lock(mutex_);
    return std::exchange(ends_, {});
  }
  std::size_t settled() const {
    std::lock_guard lock(mutex_);
    return settled_;
  }

 private:
  const std::string url_;
  const ChannelKind kind_;
  mutable std::mutex mutex_;
  mutable std::vector<ConnectionEnd> ends_;
  mutable std::size_t settled_ = 0;
};

using Events = std::vector<std::pair<std::string, Json>>;

// One channel of each kind (a channel reads its frames as the kind it was started with), both
// connecting to the one server.
struct Channel {
  Channel(const std::string& url, ChannelKind kind, Events& events) : policy(url, kind) {
    livewire::ChannelSetup setup;
    setup.clock = clock;
    core = std::make_unique<livewire::ChannelCore>(
        "FuzzWS", policy, livewire::ChannelTiming{}, setup,
        livewire::ChannelCallbacks{[&events](std::string type, Json data) {
                                     events.push_back({std::move(type), std::move(data)});
                                   },
                                   nullptr, nullptr});
  }

  std::shared_ptr<FuzzClock> clock = std::make_shared<FuzzClock>();
  FuzzPolicy policy;
  std::unique_ptr<livewire::ChannelCore> core;
};

struct World {
  ~World() {
    table.core.reset();
    presence.core.reset();
    // Deliveries still posted to this thread run against cleared callbacks.
    QCoreApplication::processEvents();
  }

  int argc = 1;
  char name[16] = "fuzz";
  char* argv[2] = {name, nullptr};
  QCoreApplication app{argc, argv};
  livewire::fuzzing::WsAnsweringServer server;
  Events events;  // GUI thread
  Channel table{server.url(), ChannelKind::table, events};
  Channel presence{server.url(), ChannelKind::presence, events};
};

World& world() {
  static World w;
  return w;
}

// Runs the GUI thread's deliveries until `done` holds; false when it did not within LIMIT.
template <class Done>
bool deliver_until(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + LIMIT;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

void check_end(const WireExpectation& x, const ConnectionEnd& end) {
  fuzz::require(end.kind == x.end.kind, "the channel is told the end the frames give");
  fuzz::require(end.close_code == x.end.close_code, "the close code is the one the frames give");
  if (x.reason_known) fuzz::require(end.reason == x.end.reason, "the close reason is the server's");
}

void check_events(const WireExpectation& x, const Events& got) {
  std::vector<const livewire::FrameReading*> events;
  for (const auto& r : x.readings)
    if (r.kind == livewire::FrameReading::Kind::event) events.push_back(&r);
  fuzz::require(got.size() == events.size(), "every whole message before the end is delivered");
  for (std::size_t i = 0; i < got.size(); ++i) {
    fuzz::require(got[i].first == events[i]->type && got[i].second == events[i]->data,
                  "a message is delivered as the channel reads it");
  }
}

void check_pongs(WireExpectation x, std::string received) {
  std::vector<std::string> pongs;
  for (auto& f : livewire::fuzzing::read_client_frames(received))
    if (f.opcode == 0xa) pongs.push_back(std::move(f.payload));
  if (x.dropped && pongs.size() < x.pings.size()) x.pings.resize(pongs.size());
  fuzz::require(pongs == x.pings, "each ping before the end is answered with its payload");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::log_to_nowhere();
  World& w = world();
  fuzz::Input input(data, size);
  const ChannelKind kind = input.byte() & 1 ? ChannelKind::presence : ChannelKind::table;
  const auto frames = livewire::fuzzing::read_wire_frames(input);
  const WireExpectation x = livewire::fuzzing::expect_wire(frames, kind);

  Channel& c = kind == ChannelKind::table ? w.table : w.presence;
  w.events.clear();
  w.server.serve_next(livewire::fuzzing::wire_bytes(frames));
  const std::size_t settled = c.policy.settled();
  // The channel waits in its back-off after its last input, or has stopped for good.
  if (!c.clock->fire_back_off()) {
    fuzz::require(deliver_until([&] { return !c.core->is_thread_alive(); }),
                  "a channel that waits for no back-off has stopped");
    c.core->start();
  }
  const auto received = w.server.wait_done(LIMIT);
  fuzz::require(received.has_value(), "the client closes its side of the connection");
  fuzz::require(deliver_until([&] { return c.policy.settled() > settled; }),
                "the channel is told how the connection ended");
  const auto ends = c.policy.take_ends();
  fuzz::require(ends.size() == 1, "one connection, one end");
  check_end(x, ends.front());
  check_events(x, w.events);
  check_pongs(x, *received);
  // The next input of this kind finds the channel in its back-off or stopped.
  fuzz::require(
      deliver_until([&] { return c.clock->has_back_off() || !c.core->is_thread_alive(); }),
      "after an end the channel waits or stops");
  return 0;
}
