/*
 * Checks which server base is chosen and that the API and version addresses are built from it. A
 * scripted environment replaces the process's own, so the result does not depend on the machine.
 */
#include <tarnwick/shell/endpoints.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using tarnwick::shell::Endpoints;
using tarnwick::shell::ScriptedEnvironment;

TEST(Endpoints, BuiltInDevelopmentAndEnvironmentBases) {
  struct Case {
    bool debug;
    const char* platform;
    std::map<std::string, std::string> env;
    std::string site;
  };
  // A set variable wins over both built-in and debug bases, and loses its trailing slash so that
  // "/api" joins cleanly; an empty one counts as unset. The Android emulator reaches its host's
  // loopback through 10.0.2.2.
  const std::vector<Case> cases = {
      {false, "linux", {}, tarnwick::shell::PRODUCTION_WEB_BASE},
      {false, "android", {}, tarnwick::shell::PRODUCTION_WEB_BASE},
      {true, "linux", {}, "http://127.0.0.1:8000"},
      {true, "android", {}, "http://10.0.2.2:8000"},
      {false,
       "linux",
       {{"TARNWICK_SERVER_URL", "http://127.0.0.1:5000/"}},
       "http://127.0.0.1:5000"},
      {true,
       "ios",
       {{"TARNWICK_SERVER_URL", "https://staging.example"}},
       "https://staging.example"},
      {false, "linux", {{"TARNWICK_SERVER_URL", ""}}, tarnwick::shell::PRODUCTION_WEB_BASE},
  };
  for (const auto& c : cases) {
    const ScriptedEnvironment env(c.env);
    const auto e = tarnwick::shell::settle_endpoints(tarnwick::shell::builtin_game_params(),
                                                     c.debug, c.platform, env);
    EXPECT_EQ(e, (Endpoints{c.site, c.site + "/api", c.site + "/version/"})) << c.site;
  }
}

}  // namespace
