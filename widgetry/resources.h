// Decoding the pictures widgets show; relative paths are looked up in the resource folders.
#pragma once

#include <resource_paths/resource_paths.h>

#include <QImage>
#include <QString>

namespace widgetry {

// Decodes the picture at `path` (resolved by resolve_resource); a null image when it cannot.
QImage load_image(const QString& path);

}  // namespace widgetry
