// What a channel needs besides its own settings: the CA bundle of secure connections, the clock of
// its waits, the opening and closing time limits, and the wall clock of the address's "ts".
// The defaults are those of the program; tests shorten or replace them.
#pragma once

#include <services/livewire/channel_clock.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace livewire {

struct ChannelSetup {
  std::string ca_bundle_path;                       // PEM bundle; empty: the system's CAs
  std::shared_ptr<ChannelClock> clock;              // null: steady_channel_clock()
  double open_timeout = 5.0;                        // seconds for the whole opening handshake
  double close_timeout = 5.0;                       // seconds for the closing handshake
  std::function<std::int64_t()> unix_seconds;       // null: the system clock
  std::size_t max_message_bytes = 4 * 1024 * 1024;  // a longer incoming message ends the connection
  // Events handed to the GUI thread and not yet delivered; one more ends the connection.
  std::size_t max_pending_events = 10000;
  // A number in [0, 1) for each back-off wait's jitter; null: a random one.
  std::function<double()> jitter;
};

}  // namespace livewire
