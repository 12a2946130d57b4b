// Decoding a picture for a preview: once, scaled down to the size it is shown at, so that a
// large photo costs neither its full decode twice nor its full size in memory. Safe on any
// thread.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace widgetry {

struct PreviewPicture {
  QImage image;     // fits `bound` with its aspect kept, never enlarged; null when undecodable
  QSize full_size;  // the picture's own size (turned as it is shown); invalid when unknown
};

PreviewPicture decode_preview(const QString& file, const QSize& bound);

// The same from `device`, refusing (a null image) a picture whose header is unreadable or claims
// more than `max_decoded_pixels` pixels to decode: its size as shown when the format scales while
// it decodes, its whole size when it must be decoded whole first.
PreviewPicture decode_preview(QIODevice& device, const QSize& bound, qint64 max_decoded_pixels);

}  // namespace widgetry
