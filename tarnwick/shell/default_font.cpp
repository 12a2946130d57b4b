/*
 * Passes the regular and bold font paths, in that order, to the widget library and returns the
 * family it answers.
 */
#include <tarnwick/shell/default_font.h>

#include <widgetry/font_family.h>

namespace tarnwick::shell {

std::string apply_default_font(const FontSetup& font) {
  return widgetry::install_default_font(
             {QString::fromStdString(font.regular), QString::fromStdString(font.bold)})
      .toStdString();
}

}  // namespace tarnwick::shell
