/*
 * Turns the end of a connection into a status text and a next step, and works out the back-off
 * waits. The named constructors fill a ConnectionEnd, and one function for each channel maps it to
 * an EndingOutcome. Nothing here keeps state between calls or acts on the outcome: the caller
 * holds the current delay, passes it in and carries out the step.
 */
#include <services/livewire/channel_ending.h>
#include <services/livewire/close_codes.h>

#include <algorithm>

namespace livewire {

namespace {

using After = EndingOutcome::After;

constexpr double BACKOFF_JITTER = 0.25;

}  // namespace

ConnectionEnd ConnectionEnd::closed_with(int code, std::string reason) {
  ConnectionEnd e;
  e.kind = Kind::closed;
  e.close_code = code;
  e.reason = std::move(reason);
  return e;
}

ConnectionEnd ConnectionEnd::refused_with(std::optional<int> status, std::string reason) {
  ConnectionEnd e;
  e.kind = Kind::refused;
  e.http_status = status;
  e.reason = std::move(reason);
  return e;
}

ConnectionEnd ConnectionEnd::failed_with(std::string reason) {
  ConnectionEnd e;
  e.kind = Kind::failed;
  e.reason = std::move(reason);
  return e;
}

EndingOutcome presence_outcome(const ConnectionEnd& end) {
  switch (end.kind) {
    case ConnectionEnd::Kind::normal:
      return {"", After::back_off_from_start};
    case ConnectionEnd::Kind::closed:
      if (end.close_code == CLOSE_KICKED) return {"kicked", After::kicked};
      // A rejected login is tried again, since the next pass checks the token anew.
      if (end.close_code == CLOSE_UNAUTH || end.close_code == CLOSE_FORBIDDEN)
        return {"auth_failed", After::back_off};
      return {"disconnected", After::back_off};
    case ConnectionEnd::Kind::refused:
    case ConnectionEnd::Kind::failed:
      break;
  }
  return {"error: exception in connection", After::back_off};
}

EndingOutcome table_outcome(const ConnectionEnd& end) {
  switch (end.kind) {
    case ConnectionEnd::Kind::normal:
      return {"", After::back_off_from_start};
    case ConnectionEnd::Kind::closed:
      if (end.close_code == CLOSE_UNAUTH) return {"auth_failed", After::back_off};
      if (end.close_code == CLOSE_FORBIDDEN) return {"forbidden", After::stop};
      return {"disconnected", After::back_off};
    case ConnectionEnd::Kind::refused:
      // An unknown status is an empty optional, which equals no number, so it ends as "error".
      if (end.http_status == 401) return {"auth_failed", After::back_off};
      // A proxy's or a firewall's page may refuse the upgrade too: only the server's own close
      // code ends the table for good.
      if (end.http_status == 403) return {"forbidden", After::back_off};
      break;
    case ConnectionEnd::Kind::failed:
      break;
  }
  return {"error", After::back_off};
}

std::optional<int> handshake_status_from_error(const std::string& error_text) {
  static const std::string MARK = "http status code: ";
  const auto at = error_text.find(MARK);
  if (at == std::string::npos) return std::nullopt;
  std::size_t i = at + MARK.size();
  int status = 0;
  std::size_t digits = 0;
  while (i < error_text.size() && digits < 3 && error_text[i] >= '0' && error_text[i] <= '9') {
    status = status * 10 + (error_text[i] - '0');
    ++i;
    ++digits;
  }
  if (digits != 3) return std::nullopt;
  // A fourth digit means this is no three-digit status: "403 (Forbidden)" gives 403, while "4031"
  // and "40" give none.
  if (i < error_text.size() && error_text[i] >= '0' && error_text[i] <= '9') return std::nullopt;
  return status;
}

// With a base of 1 and a maximum of 30 the delays run 1, 2, 4, 8, 16, 30 and then stay at 30.
double next_backoff(double delay, double max_delay) { return std::min(2.0 * delay, max_delay); }

// A delay of 8 becomes 8 for u = 0, 7 for u = 0.5 and 6 for u = 1. The clamp keeps a number
// outside that range from lengthening the wait or cutting more than a quarter.
double jittered_wait(double delay, double u) {
  return delay * (1.0 - BACKOFF_JITTER * std::clamp(u, 0.0, 1.0));
}

}  // namespace livewire
