/*
 * Turns a mode name into a scaling rule and computes the rectangle, centred on the box, that a
 * picture is drawn in.
 */
#include <widgetry/fit_mode.h>

#include <algorithm>

namespace widgetry {

FitMode fit_mode_from_name(const QString& name) {
  if (name == u"fill") return FitMode::fill;
  if (name == u"cover") return FitMode::cover;
  if (name == u"scale-down") return FitMode::scale_down;
  return FitMode::contain;
}

QRectF fit_rect(const QSizeF& picture, const QRectF& box, FitMode mode) {
  // An empty picture would make the ratios below divide by zero.
  if (mode == FitMode::fill || picture.isEmpty()) return box;
  const double sx = box.width() / picture.width();
  const double sy = box.height() / picture.height();
  // For a 200x100 picture in a 100x100 box the ratios are 0.5 and 1: contain gives 100x50, cover
  // 200x100.
  double s = mode == FitMode::cover ? std::max(sx, sy) : std::min(sx, sy);
  if (mode == FitMode::scale_down) s = std::min(s, 1.0);
  const QSizeF size = picture * s;
  return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                size.width(), size.height());
}

}  // namespace widgetry
