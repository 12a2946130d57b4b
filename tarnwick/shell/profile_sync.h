// Copies the signed-in user's server profile (language, avatar, nickname) into the settings, and
// mends an avatar that the server lacks or holds as a file path.
#pragma once

#include <tarnwick/shell/settings.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::shell {

struct ParamsSync {
  Record params;                            // the settings record to store
  std::string language;                     // "CHN" or "ENG"
  std::vector<std::string> avatar_files;    // with the own avatar replaced
  std::vector<std::string> avatar_updates;  // avatar values to send to the server, in order
};

// The settings after a profile; no value for a missing or empty profile (nothing changes). A
// profile avatar that is not a text counts as absent; an empty own avatar list uses the defaults.
std::optional<ParamsSync> sync_params_from_profile(const nlohmann::json& profile,
                                                   const Record& params,
                                                   std::vector<std::string> avatar_files);

}  // namespace tarnwick::shell
