/*
 * Turns every doubt about the server into a plain "not connected", and gives TLS a CA bundle to
 * check against. The bundle path comes from a function that may throw, and ensure_ca_bundle
 * catches that.
 */
#include <tarnwick/shell/health_probe.h>

#include <tarnjson/json_limits.h>
#include <tarnlog/logger.h>

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <stdexcept>

namespace tarnwick::shell {

bool is_connected(const HttpSend& send, const std::string& site_base,
                  std::chrono::milliseconds timeout) {
  try {
    services::http::Request request;
    request.url = site_base + "/health/";
    request.timeout = timeout;
    // The cap applies to the download and again to the parse, so a large page is not read in full.
    request.max_body_bytes = tarnjson::SMALL_ANSWER.max_bytes;
    const auto response = send(request);
    if (!response.answered() || response.status != 200) return false;
    const auto body = tarnjson::read_json(response.body, tarnjson::SMALL_ANSWER);
    if (!body || !body->is_object()) return false;
    const auto it = body->find("status");
    return it != body->end() && it->is_string() && it->get<std::string>() == "ok";
  } catch (...) {
    return false;
  }
}

std::string system_ca_bundle_path() {
  static constexpr std::array<const char*, 3> candidates = {"/etc/ssl/certs/ca-certificates.crt",
                                                            "/etc/pki/tls/certs/ca-bundle.crt",
                                                            "/etc/ssl/cert.pem"};
  // With an error code, a candidate that cannot be inspected counts as absent and the search goes
  // on.
  std::error_code ec;
  for (const char* path : candidates)
    if (std::filesystem::is_regular_file(path, ec)) return path;
  throw std::runtime_error("no CA certificate bundle found");
}

void ensure_ca_bundle(Environment& env, const std::function<std::string()>& bundle_path) {
  try {
    // An existing value is kept without calling bundle_path; if that throws, the variable stays
    // unset.
    if (!env.has("SSL_CERT_FILE")) env.set("SSL_CERT_FILE", bundle_path());
  } catch (const std::exception& e) {
    TARN_LOG_WARN("ensure_ca_bundle failed: {}", e.what());
  }
}

}  // namespace tarnwick::shell
