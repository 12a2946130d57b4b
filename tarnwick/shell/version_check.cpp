/*
 * Makes the shell's start-up calls one after another: a health probe, the version question and the
 * install ping. A failed probe ends the sequence, while a failed version check does not hold back
 * the ping. Callers learn of failures through an empty optional or a PingOutcome, with the detail
 * in the log.
 */
#include <tarnwick/shell/version_check.h>

#include <tarnjson/json_limits.h>
#include <tarnjson/log_form.h>
#include <tarnlog/logger.h>
#include <tarnlog/plain_text.h>
#include <tarnwick/shell/health_probe.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <vector>

namespace tarnwick::shell {

namespace {

// The first three dot-separated parts, a missing part counting as "0".
std::vector<std::string> first_three_parts(const std::string& version) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (parts.size() < 3) {
    const auto dot = version.find('.', start);
    // Without a further dot the length is npos, which takes the rest of the text. A dot at the
    // very end leaves `start` at the text's size, where substr gives an empty part.
    parts.push_back(version.substr(start, dot == std::string::npos ? dot : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  parts.resize(3, "0");
  return parts;
}

bool all_digits(const std::string& part) {
  // An empty part is not a number, so the middle of "1..2" stays empty and differs from "0".
  return !part.empty() &&
         std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number without its leading zeros ("007" and "7" are the same part); other parts as they are.
std::string part_value(const std::string& part) {
  // Numbers stay text throughout, so a part of any length can be compared without overflow.
  if (!all_digits(part)) return part;
  const auto first = part.find_first_not_of('0');
  // A part of zeros only, such as "000", has no other digit to start from and becomes "0".
  return first == std::string::npos ? "0" : part.substr(first);
}

// Tells only whether the versions match, not which is newer, so an older server version counts as
// different.
bool same_version(const std::string& a, const std::string& b) {
  const auto pa = first_three_parts(a);
  const auto pb = first_three_parts(b);
  return std::equal(
      pa.begin(), pa.end(), pb.begin(), pb.end(),
      [](const std::string& x, const std::string& y) { return part_value(x) == part_value(y); });
}

}  // namespace

std::optional<std::string> fetch_server_version(const HttpSend& send, const std::string& url) {
  try {
    services::http::Request request;
    request.url = url;
    request.timeout = std::chrono::seconds(5);
    request.max_body_bytes = VERSION_ANSWER_MAX_BYTES;
    const auto response = send(request);
    // The size is checked again after the request's own cap, since a sender may return a longer
    // body. Stripping and removing controls come before shortening, so dropped characters do not
    // use up the shown length.
    if (response.ok() && response.body.size() <= VERSION_ANSWER_MAX_BYTES &&
        tarnlog::is_utf8(response.body))
      return tarnlog::shortened(tarnlog::shown_text(tarnlog::strip(response.body)),
                                VERSION_SHOWN_MAX_CHARS);
  } catch (...) {
  }
  // Reached both by an unusable answer and by an exception from the sender or the text handling.
  TARN_LOG_WARN("Version check failed.");
  return std::nullopt;
}

std::optional<std::string> version_message(const std::string& server_version,
                                           const std::string& app_version,
                                           const std::string& language) {
  if (same_version(server_version, app_version)) {
    TARN_LOG_INFO("App is up to date.");
    return std::nullopt;
  }
  std::string notice =
      language == "CHN"
          ? "当前版本" + app_version + "，有新版本 " + server_version + " 可用，请访问网站下载。"
          : "Current version " + app_version + ". A new version " + server_version +
                " is available, download at the website.";
  TARN_LOG_INFO("{}", notice);
  return notice;
}

PingOutcome ping_install(const HttpSend& send, const std::string& api_base,
                         const nlohmann::ordered_json& install_meta) {
  try {
    services::http::Request request;
    request.method = "POST";
    request.url = api_base + "/ping/";
    request.headers = {{"Content-Type", "application/json"}};
    // Written compactly; invalid UTF-8 in the record is replaced by the replacement character,
    // where the default handler would throw.
    request.body =
        install_meta.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    request.timeout = std::chrono::seconds(2);
    request.max_body_bytes = tarnjson::SMALL_ANSWER.max_bytes;
    const auto response = send(request);
    // Tested before the status, which means nothing when no answer came.
    if (!response.answered()) {
      TARN_LOG_ERROR("Error: {}", response.error);
      return PingOutcome::failed;
    }
    if (response.status == 200) {
      TARN_LOG_INFO("Install meta Pinged successfully.");
      return PingOutcome::accepted;
    }
    TARN_LOG_WARN("Failed to Ping install meta: {} {}", response.status,
                  tarnjson::answer_log_text(response.body, tarnjson::SMALL_ANSWER));
    return PingOutcome::refused;
  } catch (const std::exception& e) {
    // Covers exceptions from writing the record as well as from sending it.
    TARN_LOG_ERROR("Error: {}", e.what());
    return PingOutcome::failed;
  }
}

// The callback, if given, runs once: after a failed probe, or when the version is settled and
// before the ping. A caller can so show the notice without waiting for the ping's timeout of two
// seconds; `ping` is not yet set at that point.
StartChecksResult run_start_checks(
    const HttpSend& send, const StartChecksInput& input,
    const std::function<void(const StartChecksResult&)>& on_version_settled) {
  StartChecksResult result;
  result.connected = is_connected(send, input.site_base, input.probe_timeout);
  if (!result.connected) {
    if (on_version_settled) on_version_settled(result);
    return result;
  }
  const auto server_version = fetch_server_version(send, input.version_url);
  // An empty answer is skipped, as it would differ from an app version such as "1.0" and announce
  // a new version without a number.
  if (server_version && !server_version->empty())
    result.app_version_msg = version_message(*server_version, input.app_version, input.language);
  if (on_version_settled) on_version_settled(result);
  // install_meta must hold a record by now; a failed probe returns before it is read.
  result.ping = ping_install(send, input.api_base, *input.install_meta);
  return result;
}

}  // namespace tarnwick::shell
