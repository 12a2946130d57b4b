// Every presence and table event payload as the online table reads it: the first byte chooses the
// channel and the table the event meets (no table, a fresh one, a burial or a play turn open, a
// join asked for), the second the event name, the rest is the payload's JSON. Nothing may crash;
// a payload the readers refuse or pass over leaves the table's state as it was and reaches neither
// the table nor the server; a reason for the log is one short line; a record reaches the table
// only with seats 0 to 3 and card lists that fit a hand.
#include <fuzz/fuzz_check.h>
#include <fuzz/fuzz_input.h>
#include <fuzz/log_to_nowhere.h>
#include <tarnwick/online/event_dispatch.h>
#include <tarnwick/online/event_reading.h>
#include <tarnwick/online/online_table_core.h>
#include <tarnwick/online/tests/recording_sink.h>

#include <services/livewire/channel_event.h>

#include <rulewright/rules/deck.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using fuzz::require;
using tarnwick::online::OnlineEventDispatcher;
using tarnwick::online::OnlineTableCore;
using tarnwick::online::ReadOutcome;
namespace testing = tarnwick::online::testing;
namespace online = tarnwick::online;

rulewright::Cards first_cards(std::size_t n) {
  const rulewright::Cards deck = rulewright::create_deck(2);
  return rulewright::Cards(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(n));
}

// Puts the table into one of the states an event may meet.
void set_up(OnlineTableCore& core, std::uint8_t stage, online::ServerSeat seat) {
  switch (stage % 5) {
    case 0:
      return;
    case 1:
      core.entered("t1", seat, seat == online::ServerSeat(0));
      return;
    case 2:
      core.entered("t1", seat, false);
      core.handle(online::PresenceRecord(online::BottomTaken{first_cards(33), true, {}}));
      return;
    case 3: {
      core.entered("t1", seat, true);
      online::PlayTurn turn;
      turn.saved_hands[0] = first_cards(25);
      core.handle(online::PresenceRecord(turn));
      return;
    }
    default:
      core.entered("t1", seat, false);
      core.asked_to_join("t2");
      return;
  }
}

template <class Reading>
void check_reason(const Reading& r) {
  if (r.outcome != ReadOutcome::refused) return;
  require(!r.reason.empty() && r.reason.size() < 400 && r.reason.find('\n') == std::string::npos,
          "a refusal is one short line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::log_to_nowhere();
  fuzz::Input input(data, size);
  const std::uint8_t setup = input.byte();
  const bool presence = (setup & 1) != 0;
  const int seat = (setup >> 1) & 3;
  const std::uint8_t stage = static_cast<std::uint8_t>(setup >> 3);
  const auto names = presence ? online::presence_event_names() : online::table_event_names();
  const std::string name(names[input.choice(names.size())]);

  nlohmann::json payload = nlohmann::json::parse(input.rest(), nullptr, false);
  if (payload.is_discarded()) return 0;
  const bool frame_type = !presence && name.find('.') == std::string::npos;
  if (payload.is_object()) {
    payload["type"] = frame_type ? name : "notify";
    if (!frame_type) payload["event"] = name;
  }

  testing::RecordingSink sink;
  testing::RecordingCommands commands;
  testing::NamedTexts texts;
  OnlineTableCore core(sink, commands, texts);
  set_up(core, stage, online::ServerSeat(seat));
  OnlineEventDispatcher dispatcher(core);
  const online::OnlineTableState before = core.state();
  sink.clear();
  commands.sent.clear();

  ReadOutcome outcome;
  if (presence) {
    const livewire::PresenceEvent event{"notify", livewire::Json(payload)};
    const auto reading = online::read_presence_event(event, before.my_seat_no);
    check_reason(reading);
    outcome = reading.outcome;
    require(reading.record.has_value() == (outcome == ReadOutcome::record),
            "a record exactly when the reading gives one");
    dispatcher.on_presence_event(event);
  } else {
    const std::string type = frame_type ? name : "notify";
    const livewire::GameTableEvent event{type, livewire::Json(payload)};
    const auto reading = online::read_table_event(event, before.my_seat_no);
    check_reason(reading);
    outcome = reading.outcome;
    require(reading.record.has_value() == (outcome == ReadOutcome::record),
            "a record exactly when the reading gives one");
    dispatcher.on_table_event(event);
  }
  require(dispatcher.waiting() == 0, "nothing waits while the table is not held");

  if (outcome != ReadOutcome::record) {
    require(core.state() == before, "a refused payload leaves the table's state as it was");
    require(sink.calls.empty() && commands.sent.empty(),
            "a refused payload reaches neither the table nor the server");
    return 0;
  }
  require(!sink.broken, "the table is given seats 0 to 3 and card lists that fit");
  const auto& state = core.state();
  require(!state.my_seat_no || (state.my_seat_no->number() >= 0 && state.my_seat_no->number() < 4),
          "the user's seat is a seat");
  require(state.round.hand.size() <= 33, "the hand fits a hand");
  for (const auto& line : commands.sent)
    require(line == "stop_game", "no event makes the table send a play or a burial");
  return 0;
}
