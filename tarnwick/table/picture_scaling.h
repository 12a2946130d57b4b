// Reading a picture file once into memory and scaling it to the pixel sizes it is drawn at: the
// full-size decoded picture lives only while it is scaled. Pure functions, callable from any
// thread.
#pragma once

#include <widgetry/fit_mode.h>

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <vector>

namespace tarnwick::table {

// A picture file's bytes, still compressed, and its size in pixels (invalid when the file cannot
// be read or holds no picture).
struct PictureSource {
  QByteArray bytes;
  QSize size;
};

// The file `path` names (resolved among the resource folders).
PictureSource read_picture_source(const QString& path);

// The whole pixels a picture of `native` size covers when drawn into a box of `box` by `mode`
// (at least 1 by 1).
QSize drawn_pixel_size(QSize native, QSizeF box, widgetry::FitMode mode);

// The picture decoded once and smoothly scaled to each of `sizes`, in that order, premultiplied
// for fast drawing; null images when the bytes hold no picture.
std::vector<QImage> scaled_pictures(const QByteArray& bytes, const std::vector<QSize>& sizes);

}  // namespace tarnwick::table
