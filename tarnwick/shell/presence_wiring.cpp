/*
 * Fills the presence channel's options from the shell's constants, facts and handlers and puts the
 * new manager into the state. The API client has to exist first, as the manager is built on it.
 */
#include <tarnwick/shell/presence_wiring.h>

#include <stdexcept>

namespace tarnwick::shell {

void create_presence_manager(AppState& state, PresenceHandlers handlers) {
  if (!state.api_client) throw std::logic_error("the presence channel needs the API client");
  livewire::PresenceOptions options;
  options.ws_path = PRESENCE_PATH;
  options.ping_interval = PRESENCE_PING_INTERVAL;
  options.on_status = std::move(handlers.on_ws_status);
  options.on_event = std::move(handlers.on_ws_event);
  options.on_kicked = std::move(handlers.on_ws_kicked);
  livewire::ChannelSetup setup;
  setup.ca_bundle_path = state.facts.ca_bundle_path;
  state.ws_mgr = std::make_unique<livewire::PresenceWebSocketManager>(
      *state.api_client, state.facts.INSTALL_ID, std::move(options), std::move(setup));
}

std::function<void(AppState&)> presence_manager_hook(PresenceHandlers handlers) {
  return [handlers = std::move(handlers)](AppState& state) {
    // The stored handlers are const here, so each call passes a copy and the hook can run again.
    create_presence_manager(state, handlers);
  };
}

}  // namespace tarnwick::shell
