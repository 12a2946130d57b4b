// The font family every widget draws its text in unless told otherwise: the application's
// interface font (Chinese and Latin glyphs), which the program installs from its font files.
#pragma once

#include <QString>
#include <QStringList>

namespace widgetry {

// "Noto Sans CJK SC" until set_default_font_family names another.
QString default_font_family();
// Widgets built afterwards use `family`; an empty name is ignored.
void set_default_font_family(const QString& family);

// The family to draw the interface in out of the families a font file holds: the bundled file
// is a CJK collection whose first family is the Japanese one, so the Simplified Chinese family
// (its name ends in "SC") is taken, proportional before monospaced; otherwise the first family.
QString simplified_chinese_family(const QStringList& families);

// Registers the font files and makes the Simplified Chinese family of the first one that loads
// the application's font and the default family of the widgets; answers it, or an empty text
// when no file loads (each failure is logged). Needs a QGuiApplication.
QString install_default_font(const QStringList& files);

}  // namespace widgetry
