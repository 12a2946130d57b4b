// The start checks of every run: a fresh probe, the server's version text against our own, and the
// install ping. All blocking: the application runs them on a worker, never on the GUI thread.
#pragma once

#include <tarnwick/shell/http_send.h>

#include <tarnjson/json_box.h>

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tarnwick::shell {

// A version text is a few characters: a longer answer is no version text, and what is shown and
// logged of one is cut short.
inline constexpr std::size_t VERSION_ANSWER_MAX_BYTES = 4 * 1024;
inline constexpr std::size_t VERSION_SHOWN_MAX_CHARS = 32;

// The body at `url` (at most VERSION_ANSWER_MAX_BYTES), UTF-8, white space stripped, control
// characters and direction overrides left out, cut to VERSION_SHOWN_MAX_CHARS (possibly empty);
// no value, and the warning "Version check failed.", on any failure (no answer, a status other
// than 2xx, not UTF-8, too long).
std::optional<std::string> fetch_server_version(const HttpSend& send, const std::string& url);

// Compares the first three dot-separated parts by their numbers, a missing part counting as 0
// ("1.0" is "1.0.0"); a part that is not a number compares as text. When they differ: the
// new-version notice in the language ("CHN" or any other), also logged; when equal: logs "App is up
// to date." and gives no value.
std::optional<std::string> version_message(const std::string& server_version,
                                           const std::string& app_version,
                                           const std::string& language);

enum class PingOutcome { accepted, refused, failed };

// POSTs the install record to api_base + "/ping/" (2 s) and logs the outcome.
PingOutcome ping_install(const HttpSend& send, const std::string& api_base,
                         const nlohmann::ordered_json& install_meta);

struct StartChecksInput {
  std::string site_base;
  std::string api_base;
  std::string version_url;
  std::string app_version;
  std::string language;
  tarnjson::OrderedJsonBox install_meta;
  std::chrono::milliseconds probe_timeout{3000};
};

struct StartChecksResult {
  bool connected = false;
  std::optional<std::string> app_version_msg;  // a value only when the versions differ
  std::optional<PingOutcome> ping;
};

// Probe, then (when connected) the version check and the install ping, in that order.
// `on_version_settled` runs as soon as the notice is known (after the version check, or after a
// failed probe), before the ping.
StartChecksResult run_start_checks(
    const HttpSend& send, const StartChecksInput& input,
    const std::function<void(const StartChecksResult&)>& on_version_settled = {});

}  // namespace tarnwick::shell
