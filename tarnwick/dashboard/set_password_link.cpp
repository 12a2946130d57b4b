/*
 * Keeps one time-out for the process, which callers change through the returned reference.
 */
#include <tarnwick/dashboard/set_password_link.h>

namespace tarnwick::dashboard {

std::chrono::milliseconds& set_password_timeout() {
  static std::chrono::milliseconds timeout = SET_PASSWORD_TIMEOUT;
  return timeout;
}

}  // namespace tarnwick::dashboard
