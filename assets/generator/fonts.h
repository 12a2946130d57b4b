// The Noto CJK faces that every picture's text is drawn in, loaded from their files so the
// pictures come out the same whatever fonts the build machine has configured.
#pragma once

#include <QFont>
#include <QString>

namespace assetgen {

inline constexpr const char* NOTO_SANS_REGULAR = "NotoSansCJK-Regular.ttc";
inline constexpr const char* NOTO_SANS_BOLD = "NotoSansCJK-Bold.ttc";
inline constexpr const char* NOTO_SERIF_BOLD = "NotoSerifCJK-Bold.ttc";

// Loads the collections from `dir`; throws std::runtime_error naming a file that is missing or
// cannot be loaded. Call once, after the QGuiApplication exists.
void load_fonts(const QString& dir);

// Text faces; before load_fonts they fall back to the application's default family.
QFont sans_font(bool bold);
QFont serif_font();

}  // namespace assetgen
