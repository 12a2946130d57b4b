// Where the game server is: the site base (built in, a development server in DEBUG builds, or the
// environment variable TARNWICK_SERVER_URL), the API base and the version address.
#pragma once

#include <tarnwick/shell/environment.h>
#include <tarnwick/shell/game_params.h>

#include <string>

namespace tarnwick::shell {

struct Endpoints {
  std::string SITE_BASE_URL;
  std::string API_BASE_URL;
  std::string APP_VERSION_URL;
  bool operator==(const Endpoints&) const = default;
};

// The development server of DEBUG builds, per platform.
std::string development_base(const std::string& platform_name);

// Settled once per run; a trailing "/" of any source is dropped.
Endpoints settle_endpoints(const GameParamsRecord& game_params, bool debug,
                           const std::string& platform_name, const Environment& env);

}  // namespace tarnwick::shell
