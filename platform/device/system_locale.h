// The process's default locale as the operating system reports it, used to pick the first-run
// interface language on desktop systems.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct SystemLocale {
  std::optional<std::string> name;  // "zh_CN", "en_US"; no value when the system names none
  std::optional<std::string> encoding;
};

SystemLocale os_default_locale();

}  // namespace platform
