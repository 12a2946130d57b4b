/*
 * Picks one site base from sources of rising priority, each overwriting the one before, and
 * derives the other two addresses from it.
 */
#include <tarnwick/shell/endpoints.h>

#include <nlohmann/json.hpp>

namespace tarnwick::shell {

std::string development_base(const std::string& platform_name) {
  if (platform_name == "android") return "http://10.0.2.2:8000";  // the emulator's host machine
  if (platform_name == "ios") return "http://192.168.1.10:8000";  // a machine on the local network
  return "http://127.0.0.1:8000";
}

Endpoints settle_endpoints(const GameParamsRecord& game_params, bool debug,
                           const std::string& platform_name, const Environment& env) {
  std::string site = PRODUCTION_WEB_BASE;
  if (game_params.contains("network")) {
    const auto& net = game_params.at("network");
    if (net.is_object() && net.contains("web_base") && net.at("web_base").is_string())
      site = net.at("web_base").get<std::string>();
  }
  if (debug) site = development_base(platform_name);
  // A variable set to empty text counts as not set, so the earlier choice stands.
  if (const auto over = env.get("TARNWICK_SERVER_URL"); over && !over->empty()) site = *over;
  while (!site.empty() && site.back() == '/') site.pop_back();
  // The base has lost every trailing slash by now, so each joined path begins with exactly one.
  return {site, site + "/api", site + "/version/"};
}

}  // namespace tarnwick::shell
