// The round's calls to the server. Each runs as a job of the service host, which counts it: the
// host's stop refuses it or waits for it, so no call outlives the API client. The round's thread
// waits for the call to end, and the round's stop ends that wait at once.
#pragma once

#include <tarnwick/shell/app_state.h>

#include <functional>
#include <stop_token>

namespace tarnwick::game {

// Runs `call` with the API client and returns true once it has run; false, without running it,
// when there is no service host or client or the host refuses the job, and false at once when
// `stop` comes first (the call then ends on the host's worker; it must own what it writes).
bool call_server(const shell::AppState& app, const std::stop_token& stop,
                 std::function<void(backendlink::Backendlink&)> call);

}  // namespace tarnwick::game
