// One channel's table of event handlers: each entry names an event (or a frame type) and reads its
// payload into the channel's record. Shared by the two channels' readers.
#pragma once

#include <tarnwick/online/event_reading.h>
#include <tarnwick/online/payload_reader.h>

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

namespace tarnwick::online {

template <class Record>
struct EventHandler {
  std::string_view name;
  // No value: the event is well formed and asks for nothing.
  std::optional<Record> (*read)(const PayloadReader& payload);
};

template <class Record>
EventReading<Record> read_by_table(std::span<const EventHandler<Record>> handlers,
                                   std::string_view name, const nlohmann::json& data,
                                   std::optional<ServerSeat> my_seat_no) {
  EventReading<Record> reading;
  const auto it = std::find_if(handlers.begin(), handlers.end(),
                               [&](const EventHandler<Record>& h) { return h.name == name; });
  if (it == handlers.end()) return reading;
  reading.name = it->name;
  try {
    reading.record = it->read(PayloadReader(data, my_seat_no));
    reading.outcome = reading.record ? ReadOutcome::record : ReadOutcome::passed_over;
    if (!reading.record) reading.reason = "nothing to do";
  } catch (const MalformedPayload& e) {
    reading.outcome = ReadOutcome::refused;
    reading.reason = e.what();
  }
  return reading;
}

}  // namespace tarnwick::online
