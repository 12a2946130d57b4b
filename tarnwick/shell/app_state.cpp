#include <tarnwick/shell/app_state.h>

namespace tarnwick::shell {

AppState& app_state() {
  static AppState state;
  return state;
}

}  // namespace tarnwick::shell
