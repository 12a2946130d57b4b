// A child kept at a fixed place in the coordinates of one of its ancestors (y upwards from the
// ancestor's lower-left corner), whichever cell its own parent is given: the screens place
// pictures that carry no hints this way, by screen coordinates.
#pragma once

#include <QPointF>
#include <QWidget>

namespace widgetry {

// Marks `child` unmanaged and keeps its lower-left corner at `bottom_left` of `ancestor`, through
// every move or resize of the child, of its parent and of the ancestors between them. The
// keeping ends with the child.
void anchor_to(QWidget* child, QWidget* ancestor, QPointF bottom_left);

}  // namespace widgetry
