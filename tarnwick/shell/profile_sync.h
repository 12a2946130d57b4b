// Copies the signed-in user's server profile (language, avatar, nickname) into the settings, and
// mends an avatar that the server lacks or holds as a file path.
#pragma once

#include <tarnwick/shell/settings.h>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::shell {

// The bounds of what a profile may put into the settings.
inline constexpr std::size_t MAX_NICKNAME_CHARACTERS = 100;
inline constexpr std::size_t MAX_AVATAR_NAME_BYTES = 255;
inline constexpr std::size_t MAX_AVATAR_URL_BYTES = 2048;

struct ParamsSync {
  SettingsRecord params;                    // the settings record to store
  std::string language;                     // "CHN" or "ENG"
  std::vector<std::string> avatar_files;    // with the own avatar replaced
  std::vector<std::string> avatar_updates;  // avatar values to send to the server, in order
};

// The settings after a profile; no value for a missing or empty profile (nothing changes). A
// profile avatar that is not a text, or that is neither a web address nor a file name once its
// folders are dropped, counts as absent; an empty own avatar list uses the defaults. A nickname
// that is not a text of at most MAX_NICKNAME_CHARACTERS leaves the stored one as it is.
std::optional<ParamsSync> sync_params_from_profile(const nlohmann::json& profile,
                                                   const SettingsRecord& params,
                                                   std::vector<std::string> avatar_files);

}  // namespace tarnwick::shell
