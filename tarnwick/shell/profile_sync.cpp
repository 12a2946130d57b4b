#include <tarnwick/shell/profile_sync.h>

#include <tarnlog/logger.h>

namespace tarnwick::shell {

namespace {

std::string own_avatar_of(const Record& params) {
  const auto it = params.find("avatar_files");
  if (it != params.end() && it->is_array() && !it->empty() && (*it)[0].is_string())
    return (*it)[0].get<std::string>();
  return avatar_files_default()[0];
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
                                                   const Record& params,
                                                   std::vector<std::string> avatar_files) {
  if (!profile.is_object() || profile.empty()) return std::nullopt;
  ParamsSync out;
  out.params = params;

  const auto lang = profile.find("language");
  const bool chinese = lang != profile.end() && lang->is_string() && *lang == "zh-hans";
  out.language = chinese ? "CHN" : "ENG";
  out.params["language"] = out.language;

  std::string avatar;
  const auto given = profile.find("avatar");
  if (given != profile.end() && given->is_string()) avatar = given->get<std::string>();
  if (avatar.empty()) {
    avatar = own_avatar_of(params);
    out.avatar_updates.push_back(avatar);
    TARN_LOG_INFO("Updating profile avatar to: {}", avatar);
  } else {
    TARN_LOG_INFO("Updating local params with avatar file: {}", avatar);
  }
  if (avatar.rfind("http", 0) != 0 && avatar.find_first_of("\\/") != std::string::npos) {
    avatar = bare_file_name(avatar);
    out.avatar_updates.push_back(avatar);
    TARN_LOG_INFO("Updating profile avatar to: {}", avatar);
  }

  if (avatar_files.empty()) avatar_files = avatar_files_default();
  avatar_files[0] = avatar;
  out.avatar_files = avatar_files;
  out.params["avatar_files"] = avatar_files;

  const auto nick = profile.find("nickname");
  out.params["nickname"] = nick == profile.end() ? nlohmann::json(nullptr) : *nick;
  return out;
}

}  // namespace tarnwick::shell
