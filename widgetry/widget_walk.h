// The walk of a widget tree from one widget: the widget, its descendants in order, then the
// widgets that follow it in the tree of its window (the later siblings of it and of each
// ancestor, with their descendants). Widgets of another window, such as popups laid over the
// window, are not visited.
#pragma once

#include <QWidget>

#include <vector>

namespace widgetry {

std::vector<QWidget*> walk(QWidget* start);

}  // namespace widgetry
