// Installs the default font of every label (Chinese and Latin faces) once the Qt application
// object exists.
#pragma once

#include <tarnwick/shell/app_state.h>

#include <string>

namespace tarnwick::shell {

// Registers the regular and bold font files and makes the Simplified Chinese family of the
// collection the application's font and the family of every widget built afterwards; answers
// that family (empty when it could not be loaded). Needs a QGuiApplication.
std::string apply_default_font(const FontSetup& font);

}  // namespace tarnwick::shell
