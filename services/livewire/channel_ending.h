// How a connection attempt ended, and what each channel makes of it: the status it reports and
// whether it tries again, starts its back-off afresh, stops for good or was kicked.
#pragma once

#include <optional>
#include <string>

namespace livewire {

struct ConnectionEnd {
  enum class Kind {
    normal,   // closed by this client, or by the server with 1000 or 1001
    closed,   // closed by the server with another code; a drop counts as 1006
    refused,  // the server answered the upgrade with another HTTP status
    failed,   // anything else: no connection, TLS, time-out, a bad address, a failed send
  };
  Kind kind = Kind::normal;
  int close_code = 0;
  std::string reason;              // close reason, or what failed
  std::optional<int> http_status;  // of a refused upgrade, when known

  static ConnectionEnd normal_end() { return {}; }
  static ConnectionEnd closed_with(int code, std::string reason);
  static ConnectionEnd refused_with(std::optional<int> status, std::string reason);
  static ConnectionEnd failed_with(std::string reason);
};

// The close code a connection that ends without a close frame is given.
inline constexpr int CLOSE_ABNORMAL = 1006;

struct EndingOutcome {
  enum class After {
    back_off_from_start,  // a normal end: the next wait is the first of the back-off
    back_off,             // the next wait of the back-off
    stop,                 // the channel stops for good
    kicked,               // the presence login was ended by a newer one: stop for good
  };
  std::string status;  // empty: none is reported
  After after = After::back_off;
};

EndingOutcome presence_outcome(const ConnectionEnd& end);
EndingOutcome table_outcome(const ConnectionEnd& end);

// The HTTP status in the websocket client's text for a refused upgrade ("... Unhandled http
// status code: 403 (Forbidden)."), which the client reports nowhere else.
std::optional<int> handshake_status_from_error(const std::string& error_text);

// The back-off wait after `delay`: twice as long, at most `max_delay`.
double next_backoff(double delay, double max_delay);

// The wait actually taken for a back-off step of `delay`, given `u` in [0, 1): up to a quarter
// shorter, so clients a server dropped together do not all come back in the same second.
double jittered_wait(double delay, double u);

}  // namespace livewire
