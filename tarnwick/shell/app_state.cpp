#include <tarnwick/shell/app_state.h>

namespace tarnwick::shell {

void AppState::stop_services() {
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
