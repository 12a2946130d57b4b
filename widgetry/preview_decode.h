// Decoding a picture for a preview: once, scaled down to the size it is shown at, so that a
// large photo costs neither its full decode twice nor its full size in memory. Safe on any
// thread.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace widgetry {

struct PreviewPicture {
  QImage image;     // fits `bound` with its aspect kept, never enlarged; null when undecodable
  QSize full_size;  // the picture's own size (turned as it is shown); invalid when unknown
};

PreviewPicture decode_preview(const QString& file, const QSize& bound);

}  // namespace widgetry
