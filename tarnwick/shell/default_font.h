// Installs the default font of every label (Chinese and Latin faces) once the Qt application
// object exists.
#pragma once

#include <tarnwick/shell/app_state.h>

#include <QStringList>

#include <string>

namespace tarnwick::shell {

// The family to draw the interface in out of the families a font file holds: the bundled file
// is a CJK collection whose first family is the Japanese one, so the Simplified Chinese family
// (its name ends in "SC") is taken, proportional before monospaced; otherwise the first family.
QString simplified_chinese_family(const QStringList& families);

// Registers the font files and makes the Simplified Chinese family of the regular face the
// application's font and the family of every widget built afterwards; answers that family
// (empty when it could not be loaded). Needs a QGuiApplication.
std::string apply_default_font(const FontSetup& font);

}  // namespace tarnwick::shell
