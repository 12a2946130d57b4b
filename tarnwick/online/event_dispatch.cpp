#include <tarnwick/online/event_dispatch.h>

#include <tarnwick/online/event_reading.h>

#include <services/livewire/channel_event.h>

#include <tarnlog/logger.h>

#include <deque>
#include <utility>
#include <variant>

namespace tarnwick::online {

struct OnlineEventDispatcher::Queue {
  std::deque<std::variant<livewire::PresenceEvent, livewire::GameTableEvent>> events;
  bool held = false;
  bool draining = false;
};

namespace {

template <class Reading>
bool usable(const Reading& reading, const char* channel) {
  switch (reading.outcome) {
    case ReadOutcome::record:
      return true;
    case ReadOutcome::refused:
      TARN_LOG_WARN("Ignored the {} event {}: {}", channel, reading.name, reading.reason);
      return false;
    case ReadOutcome::passed_over:
      TARN_LOG_DEBUG("Passed over the {} event {}: {}", channel, reading.name, reading.reason);
      return false;
    case ReadOutcome::unknown:
      return false;
  }
  return false;
}

}  // namespace

OnlineEventDispatcher::OnlineEventDispatcher(OnlineTableCore& core)
    : core_(core), queue_(std::make_unique<Queue>()) {}

OnlineEventDispatcher::~OnlineEventDispatcher() = default;

void OnlineEventDispatcher::on_presence_event(const livewire::PresenceEvent& event) {
  ++presence_arrivals_;
  if (queue_->events.size() >= MAX_WAITING) {
    TARN_LOG_WARN("Dropped a presence event: {} events are waiting already.", MAX_WAITING);
    return;
  }
  queue_->events.emplace_back(event);
  drain();
}

void OnlineEventDispatcher::on_table_event(const livewire::GameTableEvent& event) {
  ++table_arrivals_;
  if (queue_->events.size() >= MAX_WAITING) {
    TARN_LOG_WARN("Dropped a table event: {} events are waiting already.", MAX_WAITING);
    return;
  }
  queue_->events.emplace_back(event);
  drain();
}

void OnlineEventDispatcher::hold() { queue_->held = true; }

void OnlineEventDispatcher::release() {
  queue_->held = false;
  drain();
}

bool OnlineEventDispatcher::held() const { return queue_->held; }

std::size_t OnlineEventDispatcher::waiting() const { return queue_->events.size(); }

void OnlineEventDispatcher::drain() {
  // An event handled while another is being handled (a table call that delivers one) waits its
  // turn, so the core sees one event at a time.
  if (queue_->draining) return;
  queue_->draining = true;
  while (!queue_->held && !queue_->events.empty()) {
    auto event = std::move(queue_->events.front());
    queue_->events.pop_front();
    const auto my_seat_no = core_.state().my_seat_no;
    if (const auto* p = std::get_if<livewire::PresenceEvent>(&event)) {
      auto reading = read_presence_event(*p, my_seat_no);
      if (usable(reading, "presence")) core_.handle(*reading.record);
    } else {
      auto reading = read_table_event(std::get<livewire::GameTableEvent>(event), my_seat_no);
      if (usable(reading, "table")) core_.handle(*reading.record);
    }
  }
  queue_->draining = false;
}

}  // namespace tarnwick::online
