/*
 * Picks the start language by asking sources in turn. A step that returns a value ends the search,
 * even with "ENG", while nullopt hands over to the next source.
 */
#include <tarnwick/shell/language_detect.h>

#include <optional>

namespace tarnwick::shell {

namespace {

// Tests only the first two letters, so "zh_CN.UTF-8" and "ZH-TW" match and a lone "z" does not.
bool is_chinese(const std::string& text) {
  return text.size() >= 2 && (text[0] == 'z' || text[0] == 'Z') &&
         (text[1] == 'h' || text[1] == 'H');
}

std::optional<std::string> mobile_step(const LanguageSources& s) {
  if (!s.device) return std::nullopt;
  try {
    if (s.platform_name == "android") {
      return is_chinese(s.device->default_locale_language()) ? "CHN" : "ENG";
    }
    if (s.platform_name == "ios") {
      const auto languages = s.device->preferred_languages();
      // An absent or empty list is still an answer here: it gives "ENG" and the system locale is
      // not asked.
      if (!languages || languages->empty()) return "ENG";
      return is_chinese(languages->front()) ? "CHN" : "ENG";
    }
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace

std::string detect_default_language(const LanguageSources& sources) {
  if (auto decided = mobile_step(sources)) return *decided;
  try {
    if (sources.os_locale) {
      const auto locale = sources.os_locale();
      // A locale that is not Chinese decides nothing; with "en_US" here and LANG set to "zh_CN"
      // the result is "CHN".
      if (locale.name && is_chinese(*locale.name)) return "CHN";
    }
  } catch (...) {
  }
  if (sources.env) {
    for (const char* name : {"LC_ALL", "LANG"}) {
      const auto value = sources.env->get(name);
      if (value && is_chinese(*value)) return "CHN";
    }
  }
  return "ENG";
}

LanguageSources system_language_sources(const std::string& platform_name) {
  LanguageSources sources;
  sources.platform_name = platform_name;
  sources.device = &platform::device_bridge();
  sources.os_locale = platform::os_default_locale;
  sources.env = &process_environment();
  return sources;
}

}  // namespace tarnwick::shell
