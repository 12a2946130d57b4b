/*
 * Puts the events of both channels in one queue, stamped with the epoch current at their arrival,
 * and feeds them to the core one by one. Arrival and release both end in drain, which stops while
 * the table is held. Reading happens there and not on arrival, so an event is interpreted with the
 * seat the user has when its turn comes.
 */
#include <tarnwick/online/event_dispatch.h>

#include <tarnwick/online/event_reading.h>

#include <services/livewire/channel_event.h>

#include <tarnlog/logger.h>

#include <deque>
#include <utility>
#include <variant>

namespace tarnwick::online {

struct OnlineEventDispatcher::Queue {
  struct Waiting {
    std::variant<livewire::PresenceEvent, livewire::GameTableEvent> event;
    std::uint64_t epoch = 0;
  };
  std::deque<Waiting> events;
  bool held = false;
  bool draining = false;
};

namespace {

// Only the record outcome returns true, and drain dereferences reading.record only after that.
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

// What the user is told apart from any table: an invitation, a join request and their answers.
bool of_no_table(const PresenceRecord& record) {
  return std::holds_alternative<TableInvite>(record) ||
         std::holds_alternative<InviteDeclined>(record) ||
         std::holds_alternative<JoinRequest>(record) ||
         std::holds_alternative<JoinRequestResult>(record) ||
         std::holds_alternative<JoinRequestReady>(record);
}

}  // namespace

OnlineEventDispatcher::OnlineEventDispatcher(OnlineTableCore& core)
    : core_(core), queue_(std::make_unique<Queue>()) {}

// Defined here because unique_ptr needs the complete Queue to delete it, and the header only
// declares it.
OnlineEventDispatcher::~OnlineEventDispatcher() = default;

void OnlineEventDispatcher::on_presence_event(const livewire::PresenceEvent& event) {
  // Counted before the limit is checked, so dropped events are included.
  ++presence_arrivals_;
  if (queue_->events.size() >= MAX_WAITING) {
    TARN_LOG_WARN("Dropped a presence event: {} events are waiting already.", MAX_WAITING);
    return;
  }
  queue_->events.push_back({event, epoch_});
  drain();
}

void OnlineEventDispatcher::on_table_event(const livewire::GameTableEvent& event) {
  ++table_arrivals_;
  if (queue_->events.size() >= MAX_WAITING) {
    // One request covers the whole backlog: further table events are discarded silently until
    // drain has emptied the queue.
    if (state_asked_) return;
    // The events after a gap would draw a table that is not the server's: its state replaces it.
    state_asked_ = true;
    TARN_LOG_WARN("{} events are waiting already: the table's state is asked for again.",
                  MAX_WAITING);
    if (on_overflow_) on_overflow_();
    return;
  }
  queue_->events.push_back({event, epoch_});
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
  // Marks the loop as running; a nested call returns above, and its event is picked up by this
  // loop.
  queue_->draining = true;
  // The hold is checked before each event, so a handler that calls hold keeps the rest waiting.
  while (!queue_->held && !queue_->events.empty()) {
    // Moved out and removed before handling, since a handler may add to the queue.
    auto waiting = std::move(queue_->events.front());
    queue_->events.pop_front();
    // Compared per event, because handling an earlier one may have changed the epoch; the same
    // goes for the seat below.
    const bool left_since = waiting.epoch != epoch_;
    const auto my_seat_no = core_.state().my_seat_no;
    if (const auto* p = std::get_if<livewire::PresenceEvent>(&waiting.event)) {
      auto reading = read_presence_event(*p, my_seat_no);
      if (!usable(reading, "presence")) continue;
      // The kind of a presence event is known only once it is read, so this check follows the
      // reading, while table events of a left table are dropped unread.
      if (left_since && !of_no_table(*reading.record)) {
        TARN_LOG_DEBUG("Dropped the presence event {} of a table left.", reading.name);
        continue;
      }
      core_.handle(*reading.record);
    } else if (left_since) {
      TARN_LOG_DEBUG("Dropped a table event of a table left.");
    } else {
      auto reading =
          read_table_event(std::get<livewire::GameTableEvent>(waiting.event), my_seat_no);
      if (usable(reading, "table")) core_.handle(*reading.record);
    }
  }
  // If a hold ended the loop with events left, the flag stays set and no second request goes out.
  if (queue_->events.empty()) state_asked_ = false;
  queue_->draining = false;
}

}  // namespace tarnwick::online
