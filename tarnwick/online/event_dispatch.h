// The online table's entry for the two channels' events: each event is read by its channel's
// handler table and handed to the table's core, one at a time, in the order the events arrived
// on either channel. While the table is held (its screen still switching), events wait in that
// order; a malformed one is logged in one line and changes nothing. Each waiting event carries
// the epoch of the table it arrived for: once the table is left, its events are dropped, and
// only the invitations and join answers, which concern the user rather than a table, go on.
#pragma once

#include <tarnwick/online/online_table_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace livewire {
struct PresenceEvent;
struct GameTableEvent;
}  // namespace livewire

namespace tarnwick::online {

class OnlineEventDispatcher {
 public:
  // Events beyond this many wait no more: a presence event is dropped with a log line; for a
  // table event the table's whole state is asked for again, once until the backlog has drained.
  static constexpr std::size_t MAX_WAITING = 1000;

  explicit OnlineEventDispatcher(OnlineTableCore& core);
  ~OnlineEventDispatcher();
  OnlineEventDispatcher(const OnlineEventDispatcher&) = delete;
  OnlineEventDispatcher& operator=(const OnlineEventDispatcher&) = delete;

  void on_presence_event(const livewire::PresenceEvent& event);
  void on_table_event(const livewire::GameTableEvent& event);

  // The epoch of the table events arrive for from now on; waiting events of another are dropped.
  void set_epoch(std::uint64_t epoch) { epoch_ = epoch; }
  void set_on_overflow(std::function<void()> ask_for_state) {
    on_overflow_ = std::move(ask_for_state);
  }

  void hold();
  // Hands over every waiting event, in arrival order.
  void release();
  bool held() const;
  std::size_t waiting() const;
  // How many events have arrived on each channel since the table was made.
  std::uint64_t presence_arrivals() const { return presence_arrivals_; }
  std::uint64_t table_arrivals() const { return table_arrivals_; }

 private:
  struct Queue;
  void drain();

  OnlineTableCore& core_;
  std::unique_ptr<Queue> queue_;
  std::function<void()> on_overflow_;
  std::uint64_t epoch_ = 0;
  bool state_asked_ = false;
  std::uint64_t presence_arrivals_ = 0;
  std::uint64_t table_arrivals_ = 0;
};

}  // namespace tarnwick::online
