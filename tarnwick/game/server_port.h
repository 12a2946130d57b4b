// The round's way to the server: its owner runs each call on a worker with the API client (the
// application does so with its service host), so the round knows no server itself.
#pragma once

#include <functional>
#include <stop_token>
#include <utility>

namespace backendlink {
class Backendlink;
}

namespace tarnwick::game {

class ServerPort {
 public:
  virtual ~ServerPort() = default;
  // Runs `call` with the API client on a worker and returns true once it has run; false, without
  // running it, when there is no client or the worker refuses the job, and false at once when
  // `stop` comes first (the call then ends on the worker; it must own what it writes).
  virtual bool call(const std::stop_token& stop,
                    std::function<void(backendlink::Backendlink&)> call) = 0;
  // GUI thread: runs `call` on a worker with the API client of the moment (null when there is
  // none), then `done` on the GUI thread. False when the call cannot start.
  virtual bool start(std::function<void(backendlink::Backendlink*)> call,
                     std::function<void()> done) = 0;
};

// `port`'s call; false without a port.
inline bool call_server(ServerPort* port, const std::stop_token& stop,
                        std::function<void(backendlink::Backendlink&)> call) {
  return port != nullptr && port->call(stop, std::move(call));
}

}  // namespace tarnwick::game
