// Where relative image paths ("images/eye_open.png") are looked up: the folders the shell
// registers (its assets folder first), then the working directory.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace widgetry {

void add_resource_path(const QString& folder);
QStringList resource_paths();
// The existing file a path names: an absolute path as it stands, a relative one in the first
// resource folder that holds it. Empty when none does.
QString resolve_resource(const QString& path);
// Decodes the picture at `path` (resolved as above); a null image when it cannot.
QImage load_image(const QString& path);

}  // namespace widgetry
