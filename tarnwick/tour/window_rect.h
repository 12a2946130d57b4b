// Widgets' places in window coordinates (pixels, y upwards from the window's bottom edge), the
// coordinates the tour's steps and layout work in, and the way back into a widget's own.
#pragma once

#include <widgetry/geometry.h>

#include <QRectF>

#include <optional>
#include <vector>

class QWidget;

namespace tarnwick::tour {

// The widget's box (its laid-out place, without any drawing margin) in its window.
widgetry::BoxF window_box_of(const QWidget* w);

// A box in `w`'s window as a rectangle in `w`'s own coordinates.
QRectF from_window(const widgetry::BoxF& box, const QWidget* w);

// The one box that covers every given widget, `pad` wider on each side (dp(6) when not given);
// null entries are skipped, and none is left: no box.
std::optional<widgetry::BoxF> group_window_rect(const std::vector<QWidget*>& widgets,
                                                std::optional<double> pad = std::nullopt);

}  // namespace tarnwick::tour
