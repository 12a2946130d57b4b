// The signed-in user's server profile as it is copied into the settings (the first byte chooses
// whether the stored own avatar is a path, the rest is the profile's JSON text, read with the API
// client's limits). Whatever the server sends, the settings get a usable own avatar (a web address
// or a plain file name, never a path), four avatars, a language the program knows and a nickname
// within its bound (none when the profile has none); every avatar value to send back is a plain
// name or a web address.
#include <fuzz/fuzz_check.h>
#include <fuzz/fuzz_input.h>
#include <fuzz/log_to_nowhere.h>
#include <tarnjson/json_limits.h>
#include <tarnjson/read_json.h>
#include <tarnwick/shell/profile_sync.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using fuzz::require;
using tarnwick::shell::Record;

bool usable_avatar(const std::string& value) {
  if (value.rfind("http", 0) == 0) return value.size() <= tarnwick::shell::MAX_AVATAR_URL_BYTES;
  return !value.empty() && value.size() <= tarnwick::shell::MAX_AVATAR_NAME_BYTES && value != "." &&
         value != ".." && value.find_first_of("/\\") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::log_to_nowhere();
  fuzz::Input input(data, size);
  const bool stored_path = input.byte() & 1;
  const auto profile = tarnjson::read_json(input.rest(), tarnjson::SERVER_ANSWER);
  if (!profile) return 0;
  Record params = {{"language", "ENG"}, {"nickname", "Mei"}};
  std::vector<std::string> avatars = tarnwick::shell::avatar_files_default();
  if (stored_path) avatars[0] = "/home/mei/pictures/me.png";
  params["avatar_files"] = avatars;

  const auto sync = tarnwick::shell::sync_params_from_profile(*profile, params, avatars);
  if (!profile->is_object() || profile->empty()) {
    require(!sync, "no profile changes nothing");
    return 0;
  }
  require(sync.has_value(), "a profile gives settings");
  require(sync->language == "CHN" || sync->language == "ENG", "a language the program knows");
  require(sync->params.record().at("language") == sync->language,
          "the record's language is the language");
  require(sync->avatar_files.size() == 4, "four avatars");
  require(usable_avatar(sync->avatar_files[0]), "the own avatar is a web address or a file name");
  require(sync->params.record().at("avatar_files") == Record(sync->avatar_files),
          "the record's avatars");
  for (const std::string& sent : sync->avatar_updates)
    require(usable_avatar(sent), "what is sent back is a web address or a file name");
  // A profile without a nickname clears the stored one (the settings then show the default name).
  const auto nickname = sync->params.record().find("nickname");
  require(nickname != sync->params.record().end() &&
              (nickname->is_string() || (nickname->is_null() && !profile->contains("nickname"))),
          "a nickname stays, unless the profile has none");
  require(sync->params.record().dump().size() > 0, "the settings can be written out");
  return 0;
}
