/*
 * Turns application-wide pointer moves into enter and leave calls. One event filter on the
 * application object passes each new global position to the registered behaviours, and each
 * compares it with its own widget's area. Behaviours register when built and unregister when
 * destroyed.
 */
#include <widgetry/hover_behavior.h>
#include <widgetry/widget.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace widgetry {

namespace {

// Sees the pointer moves that reach any window, before any widget filters them.
class HoverTracker : public QObject {
 public:
  explicit HoverTracker(QObject* app) : QObject(app) { app->installEventFilter(this); }

  void add(HoverBehavior* b) { clients_.push_back(b); }
  void remove(HoverBehavior* b) { std::erase(clients_, b); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Qt delivers a move to the window and then to widgets; taking only the window's copy avoids
    // handling it twice.
    if (e->type() == QEvent::MouseMove && watched->isWindowType()) {
      const QPointF global = static_cast<QMouseEvent*>(e)->globalPosition();
      if (global != last_) {
        last_ = global;
        // A hook may create or destroy hover widgets: walk a copy, skipping removed ones.
        const std::vector<HoverBehavior*> snapshot = clients_;
        for (HoverBehavior* b : snapshot) {
          // A hook run earlier in this loop may have destroyed this behaviour, so the pointer is
          // looked up before it is used.
          if (std::find(clients_.begin(), clients_.end(), b) != clients_.end())
            b->on_mouse_pos(global);
        }
      }
    }
    return false;
  }

 private:
  std::vector<HoverBehavior*> clients_;
  // Far off any screen, so the first real move counts as new.
  QPointF last_{-1e9, -1e9};
};

QPointer<HoverTracker>& tracker_slot() {
  static QPointer<HoverTracker> slot;
  return slot;
}

HoverTracker* tracker() {
  auto& slot = tracker_slot();
  if (slot.isNull() && QCoreApplication::instance() != nullptr) {
    slot = new HoverTracker(QCoreApplication::instance());
  }
  return slot.data();
}

}  // namespace

HoverBehavior::HoverBehavior(QWidget* self) : self_(self) {
  if (HoverTracker* t = tracker()) t->add(this);
}

HoverBehavior::~HoverBehavior() {
  // Reads the slot directly, since tracker() could create a new tracker during shutdown. The slot
  // is null once the application has deleted its child.
  if (HoverTracker* t = tracker_slot().data()) t->remove(this);
}

void HoverBehavior::on_mouse_pos(const QPointF& global) {
  QWidget* top = self_->window();
  // Returning here leaves hovered_ as it was, with no leave call.
  if (!hover_enabled_ || top == nullptr || !top->isVisible() || top->windowHandle() == nullptr) {
    return;
  }
  const QPointF local = self_->mapFromGlobal(global);
  const auto* ours = dynamic_cast<const Widget*>(self_);
  const bool inside =
      ours != nullptr ? ours->collide_point(local) : QRectF(self_->rect()).contains(local);
  // Hooks run only on a crossing, not on moves within the area.
  if (hovered_ == inside) return;
  hovered_ = inside;
  if (inside) {
    on_enter();
  } else {
    on_leave();
  }
}

}  // namespace widgetry
