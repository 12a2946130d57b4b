#include <tarnwick/shell/profile_sync.h>

#include <tarnjson/member.h>
#include <tarnlog/logger.h>

#include <nlohmann/json.hpp>

namespace tarnwick::shell {

namespace {

std::string own_avatar_of(const Record& params) {
  const Record* files = tarnjson::member(params, "avatar_files");
  if (files && files->is_array() && !files->empty() && (*files)[0].is_string())
    return (*files)[0].get<std::string>();
  return avatar_files_default()[0];
}

// Counts UTF-8 characters: every byte that does not continue a character.
std::size_t characters_in(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// What may stand as the own avatar: a web address, or the plain name of a file in the avatar
// folder (never a path, so a server's value cannot name a file elsewhere).
bool is_usable_avatar(const std::string& value) {
  if (value.empty()) return false;
  if (value.rfind("http", 0) == 0) return value.size() <= MAX_AVATAR_URL_BYTES;
  return value.size() <= MAX_AVATAR_NAME_BYTES && value != "." && value != ".." &&
         value.find_first_of("/\\") == std::string::npos;
}

// A value the settings keep only as its file name.
bool is_path(const std::string& value) {
  return value.rfind("http", 0) != 0 && value.find_first_of("\\/") != std::string::npos;
}

std::string bare_file_name(std::string value) {
  if (value.find('\\') != std::string::npos) {
    // A Windows path read without raw strings has its "\a" turned into BEL; put it back.
    std::string mended;
    for (const char c : value) {
      if (c == '\a')
        mended += "\\a";
      else
        mended += c;
    }
    return mended.substr(mended.rfind('\\') + 1);
  }
  return value.substr(value.rfind('/') + 1);
}

}  // namespace

std::optional<ParamsSync> sync_params_from_profile(const nlohmann::json& profile,
                                                   const SettingsRecord& params,
                                                   std::vector<std::string> avatar_files) {
  if (!profile.is_object() || profile.empty()) return std::nullopt;
  ParamsSync out;
  out.params = params;

  const auto lang = profile.find("language");
  const bool chinese = lang != profile.end() && lang->is_string() && *lang == "zh-hans";
  out.language = chinese ? "CHN" : "ENG";
  out.params.set_language(out.language);

  std::string avatar;
  const auto given = profile.find("avatar");
  if (given != profile.end() && given->is_string()) avatar = given->get<std::string>();
  if (!avatar.empty() && !is_usable_avatar(is_path(avatar) ? bare_file_name(avatar) : avatar)) {
    TARN_LOG_WARN("The profile's avatar is not a file name or a web address; it is replaced.");
    avatar.clear();
  }
  if (avatar.empty()) {
    avatar = own_avatar_of(params.record());
    // A stored path never goes to the server: only its file name does.
    if (is_path(avatar)) avatar = bare_file_name(avatar);
    out.avatar_updates.push_back(avatar);
    TARN_LOG_INFO("Updating profile avatar to: {}", avatar);
  } else {
    TARN_LOG_INFO("Updating local params with avatar file: {}", avatar);
  }
  if (is_path(avatar)) {
    avatar = bare_file_name(avatar);
    out.avatar_updates.push_back(avatar);
    TARN_LOG_INFO("Updating profile avatar to: {}", avatar);
  }

  if (avatar_files.empty()) avatar_files = avatar_files_default();
  avatar_files[0] = avatar;
  out.avatar_files = avatar_files;
  out.params.set_avatar_files(avatar_files);

  const auto nick = profile.find("nickname");
  if (nick == profile.end()) {
    out.params.clear_nickname();
  } else if (nick->is_string() &&
             characters_in(nick->get_ref<const std::string&>()) <= MAX_NICKNAME_CHARACTERS) {
    out.params.set_nickname(nick->get<std::string>());
  } else {
    TARN_LOG_WARN(
        "The profile's nickname is not a text of at most {} characters; the stored one "
        "is kept.",
        MAX_NICKNAME_CHARACTERS);
  }
  return out;
}

}  // namespace tarnwick::shell
