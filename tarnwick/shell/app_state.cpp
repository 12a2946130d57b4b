#include <tarnwick/shell/app_state.h>

namespace tarnwick::shell {

void AppState::stop_services() {
  // The channels use the API client until their threads are joined.
  table_ws.reset();
  ws_mgr.reset();
  api_client.reset();
  token_source.reset();
  token_manager.reset();
  send = nullptr;
  http.reset();
}

AppState& app_state() {
  static AppState state;
  return state;
}

}  // namespace tarnwick::shell
