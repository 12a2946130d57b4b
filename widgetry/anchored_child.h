// A child kept at a fixed place in the coordinates of one of its ancestors (y upwards from the
// ancestor's lower-left corner), whichever cell its own parent is given: the screens place
// pictures that carry no hints this way, by screen coordinates.
#pragma once

#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>

namespace widgetry {

// Marks `child` unmanaged and keeps its lower-left corner at `bottom_left` of `ancestor`, through
// every move or resize of the child, of its parent and of the ancestors between them. The
// keeping ends with the child.
void anchor_to(QWidget* child, QWidget* ancestor, QPointF bottom_left);

// The lower-left corner of the child's box, from the ancestor's current size and the box's own.
using AnchorPoint = std::function<QPointF(QSizeF ancestor, QSizeF box)>;

// As above, the corner taken afresh from `bottom_left` at every placing, so the child follows a
// resize of the ancestor by fractions of it.
void anchor_to(QWidget* child, QWidget* ancestor, AnchorPoint bottom_left);

}  // namespace widgetry
