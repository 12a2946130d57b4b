// The single-player round's server calls, run on the application's service host: each call is a
// job the host counts, so its stop refuses it or waits for it and no call outlives the API
// client. The round's thread waits for a call to end, and the round's stop ends that wait at once.
#pragma once

#include <tarnwick/game/server_port.h>
#include <tarnwick/shell/app_state.h>

namespace tarnwick::app {

class RoundServer final : public game::ServerPort {
 public:
  explicit RoundServer(const shell::AppState& app) : app_(app) {}

  bool call(const std::stop_token& stop,
            std::function<void(backendlink::Backendlink&)> call) override;
  bool start(std::function<void(backendlink::Backendlink*)> call,
             std::function<void()> done) override;

 private:
  const shell::AppState& app_;
};

}  // namespace tarnwick::app
