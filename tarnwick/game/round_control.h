// What the code of one round runs by: its stop token, which a new game, a load, a screen switch
// or the application's stop requests, its pacing on the GUI clock (a virtual clock in tests),
// and the table it shows on. Every sleep and every wait ends at once when the stop is requested.
#pragma once

#include <tarnwick/game/seat_event.h>
#include <tarnwick/game/table_view.h>

#include <stop_token>

namespace tarnwick::game {

struct RoundControl {
  std::stop_token stop;
  // Not owned; none: the null view.
  TableView* view = nullptr;

  bool stopped() const { return stop.stop_requested(); }
  // Sleeps `seconds` of the clock; false when the stop came first.
  bool sleep(double seconds) const;
  // Waits up to `seconds` for the event; true once it is set, false on time-out or stop.
  bool wait(const SeatEvent& event, double seconds) const { return event.wait_for(seconds, stop); }
  TableView& table() const { return view != nullptr ? *view : null_table_view(); }
};

}  // namespace tarnwick::game
