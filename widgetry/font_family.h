// The font family every widget draws its text in unless told otherwise: the application's
// interface font (Chinese and Latin glyphs), which the shell sets once it has loaded the font.
#pragma once

#include <QString>

namespace widgetry {

// "Noto Sans CJK SC" until set_default_font_family names another.
QString default_font_family();
// Widgets built afterwards use `family`; an empty name is ignored.
void set_default_font_family(const QString& family);

}  // namespace widgetry
