// Installs the default font of every label (Chinese and Latin faces) once the Qt application
// object exists.
#pragma once

#include <tarnwick/shell/app_state.h>

#include <string>

namespace tarnwick::shell {

// Registers the font files and makes their family the application's font; answers the family
// name Qt gives the regular face (empty when it could not be loaded). Needs a QGuiApplication.
std::string apply_default_font(const FontSetup& font);

}  // namespace tarnwick::shell
