/*
 * Resolves the path, then decodes at full size, turned as the file's orientation data asks.
 */
#include <widgetry/resources.h>

#include <QImageReader>

namespace widgetry {

QImage load_image(const QString& path) {
  const QString file = resource_paths::resolve_resource(path);
  if (file.isEmpty()) return {};
  QImageReader reader(file);
  reader.setAutoTransform(true);
  return reader.read();
}

}  // namespace widgetry
