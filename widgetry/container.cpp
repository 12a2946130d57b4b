/*
 * Collects the managed children, converts their boxes to y-upwards coordinates, lets place compute
 * new ones and applies them in Qt's coordinates. Direct calls and resizes lay out at once; a child
 * event from Qt only posts a LayoutRequest, and layout_posted_ lets several child changes share
 * one pass. in_layout_ makes a call that arrives during a pass return, so passes do not nest.
 */
#include <widgetry/container.h>

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QVariant>

#include <cmath>

namespace widgetry {

namespace {
constexpr const char* UNMANAGED_PROPERTY = "widgetry_unmanaged";

QRect round_rect(const QRectF& r) {
  const int left = static_cast<int>(std::lround(r.left()));
  const int top = static_cast<int>(std::lround(r.top()));
  const int right = static_cast<int>(std::lround(r.right()));
  const int bottom = static_cast<int>(std::lround(r.bottom()));
  return QRect(left, top, right - left, bottom - top);
}
}  // namespace

Container::Container(QWidget* parent) : Widget(parent) {}

void Container::set_unmanaged(QWidget* child, bool unmanaged) {
  child->setProperty(UNMANAGED_PROPERTY, unmanaged);
}

void Container::add_widget(QWidget* child) {
  child->setParent(this);
  // Qt hides a widget when its parent changes, so show has to follow setParent.
  child->show();
  do_layout();
}

void Container::remove_widget(QWidget* child) {
  if (child->parentWidget() != this) return;
  child->hide();
  child->setParent(nullptr);
  do_layout();
}

void Container::clear_widgets() {
  for (QWidget* c : managed_children()) {
    c->hide();
    // Deletion comes later; the mark makes layouts skip the child until then.
    set_unmanaged(c, true);
    c->deleteLater();
  }
}

std::vector<QWidget*> Container::managed_children() const {
  std::vector<QWidget*> out;
  for (QObject* o : children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w == nullptr || w->isWindow() || w->property(UNMANAGED_PROPERTY).toBool()) continue;
    out.push_back(w);
  }
  return out;
}

void Container::do_layout() {
  if (in_layout_) return;
  in_layout_ = true;
  const QRect mine = box();
  const double height = rect().height();
  const BoxF self = from_qt(QRectF(mine), height);
  const std::vector<QWidget*> kids = managed_children();
  std::vector<LayoutChild> items;
  items.reserve(kids.size());
  for (QWidget* k : kids)
    items.push_back({hints_of(k), from_qt(QRectF(box_geometry_of(k)), height)});
  const std::vector<BoxF> boxes = place(self, items);
  for (std::size_t i = 0; i < kids.size() && i < boxes.size(); ++i) {
    set_box_geometry_of(kids[i], round_rect(to_qt(boxes[i], height)));
  }
  in_layout_ = false;
}

bool Container::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
      if (!layout_posted_) {
        layout_posted_ = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
      }
      break;
    case QEvent::LayoutRequest:
      // Cleared first, so a child change during the layout can post a new request.
      layout_posted_ = false;
      do_layout();
      return true;
    default:
      break;
  }
  return Widget::event(e);
}

void Container::resizeEvent(QResizeEvent* e) {
  Widget::resizeEvent(e);
  do_layout();
}

}  // namespace widgetry
