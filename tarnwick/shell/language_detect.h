// The first-run interface language: "CHN" for any Chinese system language, else "ENG".
#pragma once

#include <platform/device/device_bridge.h>
#include <platform/device/system_locale.h>
#include <tarnwick/shell/environment.h>

#include <functional>
#include <string>

namespace tarnwick::shell {

struct LanguageSources {
  std::string platform_name;
  platform::DeviceBridge* device = nullptr;
  std::function<platform::SystemLocale()> os_locale = platform::os_default_locale;
  const Environment* env = nullptr;
};

// The mobile bridge (Android decides alone when it answers; iOS only by its first preference),
// then the system locale, then "LC_ALL" and "LANG"; a failing source moves on to the next.
std::string detect_default_language(const LanguageSources& sources);

// The sources of this process: the platform's bridge, the system locale and the environment.
LanguageSources system_language_sources(const std::string& platform_name);

}  // namespace tarnwick::shell
