// The two channels' events read into their records. Each channel has its own table of event names
// (the same name means different things on the two channels). A payload is read whole and checked
// before the table sees it: a malformed one gives a one-line reason for the log and no record.
#pragma once

#include <tarnwick/online/event_records.h>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace livewire {
struct PresenceEvent;
struct GameTableEvent;
}  // namespace livewire

namespace tarnwick::online {

enum class ReadOutcome {
  record,       // a record to handle
  passed_over,  // a well-formed event that asks for nothing (an empty hand, a request id of 0)
  refused,      // a malformed payload: `reason` says why
  unknown,      // no event this channel handles (another frame type, an unknown name)
};

template <class Record>
struct EventReading {
  ReadOutcome outcome = ReadOutcome::unknown;
  std::string name;  // the event name or frame type as it matched; empty when unknown
  std::optional<Record> record;
  std::string reason;  // why a payload was refused or passed over
};

using PresenceReading = EventReading<PresenceRecord>;
using TableReading = EventReading<TableRecord>;

// The names each channel handles, in the order they are compared.
std::span<const std::string_view> presence_event_names();
// The event names of "notify" frames, then the frame types.
std::span<const std::string_view> table_event_names();

// A frame of type "notify" named by its "event"; anything else is unknown. `my_seat_no` is the
// user's server seat, against which every seat in a payload is read.
PresenceReading read_presence_event(const livewire::PresenceEvent& event,
                                    std::optional<ServerSeat> my_seat_no);
// A "notify" frame by its "event", any other frame by its type.
TableReading read_table_event(const livewire::GameTableEvent& event,
                              std::optional<ServerSeat> my_seat_no);

// The payload of a named event (the frame's data record).
PresenceReading read_presence_payload(std::string_view event_name, const nlohmann::json& data,
                                      std::optional<ServerSeat> my_seat_no);
TableReading read_table_payload(std::string_view name, const nlohmann::json& data,
                                std::optional<ServerSeat> my_seat_no);

}  // namespace tarnwick::online
