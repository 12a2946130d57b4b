// Lanczos-3 resampling (separable: rows, then columns) of RGBA pictures, used to shrink an avatar
// before upload. Qt's own smooth scaling is bilinear-like, not Lanczos.
#pragma once

#include <QImage>
#include <QSize>

namespace backendlink {

// The largest size of the same proportions that fits in `box`; never larger than `size`.
QSize fit_within(QSize size, QSize box);

// The picture at `target` size (each side at least 1), in Format_RGBA8888. Colours are filtered
// with premultiplied alpha, so transparent pixels lend no colour to their neighbours.
QImage lanczos_resize(const QImage& source, QSize target);

// The Lanczos-3 kernel: sinc(x) * sinc(x / 3) for |x| < 3, else 0.
double lanczos3(double x);

}  // namespace backendlink
