// Shapes the widgets paint: rounded rectangles with a radius per corner, as the screens give
// them (one value for all four corners, or top-left, top-right, bottom-right, bottom-left).
#pragma once

#include <QPainterPath>
#include <QRectF>

#include <vector>

namespace widgetry {

// Radii larger than half a side are reduced to it, as a pill shape needs.
QPainterPath rounded_rect_path(const QRectF& rect, const std::vector<double>& radii);

}  // namespace widgetry
