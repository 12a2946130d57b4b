// How a picture fills its box: "contain" (whole picture, aspect kept), "fill" (stretched),
// "cover" (box filled, aspect kept, overflow cut) and "scale-down" (contain, never enlarged).
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

namespace widgetry {

enum class FitMode { contain, fill, cover, scale_down };

// Unknown names give contain.
FitMode fit_mode_from_name(const QString& name);
// Where a picture of `picture` size is drawn for `box` (may exceed the box for cover).
QRectF fit_rect(const QSizeF& picture, const QRectF& box, FitMode mode);

}  // namespace widgetry
