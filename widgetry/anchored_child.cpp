/*
 * Holds a child widget at a point of one of its ancestors by means of an event filter object that
 * the child owns. The filter sits on the child and on the parents above it, and their resizes,
 * shows and parent changes, as well as moves of those parents, lead to a new placing. Each placing
 * walks the current parent chain first, so nothing is moved while the ancestor is not part of it.
 */
#include <widgetry/anchored_child.h>
#include <widgetry/container.h>
#include <widgetry/widget.h>

#include <QEvent>
#include <QPointer>
#include <QSet>

#include <cmath>
#include <utility>

namespace widgetry {

namespace {

class Anchor : public QObject {
 public:
  Anchor(QWidget* child, QWidget* ancestor, AnchorPoint bottom_left)
      : QObject(child), child_(child), ancestor_(ancestor), bottom_left_(std::move(bottom_left)) {
    child->installEventFilter(this);
    place();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::ParentChange:
        place();
        break;
      case QEvent::Move:
        if (watched != child_) place();
        break;
      default:
        break;
    }
    // The events are only observed; returning false lets the widget handle them as usual.
    return false;
  }

 private:
  // The parents between the child and the ancestor, watched as they appear (the tree may be
  // joined to the ancestor after the anchoring); false while the ancestor is not above.
  bool watch_chain(QWidget* child, QWidget* ancestor) {
    for (QWidget* w = child->parentWidget(); w != nullptr; w = w->parentWidget()) {
      if (!watched_.contains(w)) {
        w->installEventFilter(this);
        watched_.insert(w);
      }
      if (w == ancestor) return true;
    }
    return false;
  }

  void place() {
    QWidget* child = child_.data();
    QWidget* ancestor = ancestor_.data();
    // Setting the geometry below can send the child a resize event, which comes back here through
    // the filter; `placing_` stops that recursion.
    if (placing_ || child == nullptr || ancestor == nullptr || !watch_chain(child, ancestor))
      return;
    QWidget* parent = child->parentWidget();
    placing_ = true;
    const QRect box = box_geometry_of(child);
    const QPointF corner = bottom_left_(QSizeF(ancestor->size()), QSizeF(box.size()));
    // Turns the upward y into Qt's downward one: with an ancestor 600 high, a corner at y = 20 and
    // a box 50 high, the top is 600 - 20 - 50 = 530.
    const QPoint top_left_in_ancestor(
        static_cast<int>(std::lround(corner.x())),
        static_cast<int>(std::lround(ancestor->height() - corner.y() - box.height())));
    // mapFrom requires the ancestor to be above the parent, which watch_chain has just confirmed.
    const QPoint in_parent =
        parent == ancestor ? top_left_in_ancestor : parent->mapFrom(ancestor, top_left_in_ancestor);
    set_box_geometry_of(child, QRect(in_parent, box.size()));
    placing_ = false;
  }

  QPointer<QWidget> child_;
  QPointer<QWidget> ancestor_;
  AnchorPoint bottom_left_;
  QSet<QObject*> watched_;
  bool placing_ = false;
};

}  // namespace

void anchor_to(QWidget* child, QWidget* ancestor, QPointF bottom_left) {
  anchor_to(child, ancestor, [bottom_left](QSizeF, QSizeF) { return bottom_left; });
}

void anchor_to(QWidget* child, QWidget* ancestor, AnchorPoint bottom_left) {
  Container::set_unmanaged(child, true);
  new Anchor(child, ancestor, std::move(bottom_left));
}

}  // namespace widgetry
