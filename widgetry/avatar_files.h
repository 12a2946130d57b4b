// What the avatar picker counts as a usable picture, and how it writes a file's size.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace widgetry {

// ".png", ".jpg", ".jpeg", ".webp", ".bmp", ".gif", ".tif", ".tiff".
const QStringList& image_exts();
// The lower-cased extension of the last path component from its last dot; a name that only
// starts with a dot (".png") or has no dot has none.
QString file_extension(const QString& path);
// An existing regular file with one of image_exts().
bool is_image(const QString& path);
// Bytes / 1024 rounded to the nearest whole number (a half to the even one), then " KB".
QString size_text(std::int64_t bytes);

}  // namespace widgetry
