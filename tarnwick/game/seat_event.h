// One decision of the user handed from the GUI thread to the thread that waits for it: an event
// that carries a copy of the chosen cards and, for a play, the table's verdict on a throw lead.
// The GUI sets it; the waiting thread waits on the GUI clock (so a virtual clock drives the waits
// in tests) and a stop request ends a wait at once.
#pragma once

#include <rulewright/rules/card.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

namespace tarnwick::game {

// What the table judged of a throw lead: a throw that failed plays `flush_failed_cards` in its
// place; `flush_notice` is shown once the play is made (empty for none).
struct ThrowVerdict {
  bool is_flush_failed = false;
  rulewright::Cards flush_failed_cards;
  std::string flush_notice;

  bool operator==(const ThrowVerdict&) const = default;
};

class SeatEvent {
 public:
  SeatEvent();

  // Sets the event with its cards (none for a request that carries no cards) and the verdict on
  // a throw (none for any other decision).
  void set(rulewright::Cards cards = {}, ThrowVerdict verdict = {});
  // Clears it and drops the cards and the verdict.
  void clear();
  bool is_set() const;
  // The cards and the verdict of the latest set.
  rulewright::Cards cards() const;
  ThrowVerdict verdict() const;

  // Waits up to `seconds` of the GUI clock. True once the event is set (also when it already
  // was); false when the time has passed or `stop` was requested first. Never on the GUI thread.
  bool wait_for(double seconds, const std::stop_token& stop) const;

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable_any changed;
    bool set = false;
    rulewright::Cards cards;
    ThrowVerdict verdict;
  };
  // Shared with the alarm of a wait, which may ring after the wait has ended.
  std::shared_ptr<State> state_;
};

}  // namespace tarnwick::game
