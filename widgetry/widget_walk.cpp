#include <widgetry/widget_walk.h>

namespace widgetry {

namespace {

void descend(QWidget* w, std::vector<QWidget*>& out) {
  out.push_back(w);
  for (QObject* child : w->children()) {
    auto* cw = qobject_cast<QWidget*>(child);
    if (cw != nullptr && !cw->isWindow()) descend(cw, out);
  }
}

}  // namespace

std::vector<QWidget*> walk(QWidget* start) {
  std::vector<QWidget*> out;
  if (start == nullptr) return out;
  descend(start, out);
  // Upwards to the window's top widget: at each level, the siblings after the one we came from.
  for (QWidget* from = start; !from->isWindow();) {
    QWidget* parent = from->parentWidget();
    if (parent == nullptr || parent->isWindow()) break;
    const QObjectList& siblings = parent->children();
    for (auto i = siblings.indexOf(from) + 1; i < siblings.size(); ++i) {
      auto* w = qobject_cast<QWidget*>(siblings[i]);
      if (w != nullptr && !w->isWindow()) descend(w, out);
    }
    from = parent;
  }
  return out;
}

}  // namespace widgetry
