/*
 * Walks through a list of steps and tells the overlay what to show. The overlay's buttons and
 * resizes come in through callbacks; next() moves the index and puts the display on the clock, and
 * show_current() looks up the target, then shows it or schedules another try. The index, the step
 * list and the attached flag together decide whether a tour runs, and delayed calls check them
 * again before acting.
 */
#include <tarnwick/tour/tour_controller.h>
#include <tarnwick/tour/tour_overlay.h>
#include <tarnwick/tour/window_rect.h>

#include <QWidget>

#include <stdexcept>
#include <string>
#include <utility>

namespace tarnwick::tour {

TourController::TourController(TourOverlay* overlay) : QObject(overlay), overlay_(overlay) {
  // The overlay stores these closures, so they hold a guarded pointer that turns null once the
  // controller is gone.
  QPointer<TourController> self(this);
  TourCallbacks callbacks;
  callbacks.on_next = [self] {
    if (self) self->next();
  };
  callbacks.on_skip = [self] {
    if (self) self->skip();
  };
  callbacks.on_resized = [self] {
    if (self) self->on_resized();
  };
  callbacks.on_released = [self] {
    if (self) self->release();
  };
  attached_ = true;
  overlay->set_callbacks(std::move(callbacks));
}

TourController::~TourController() {
  cancel_pending();
  if (!attached_ || !overlay_) return;
  attached_ = false;
  overlay_->set_callbacks({});
  overlay_->hide();
}

void TourController::start(std::vector<TourStep> steps) {
  // Checked before anything changes, so a throw leaves a running tour as it was.
  for (std::size_t n = 0; n < steps.size(); ++n) {
    if (!steps[n].get_rect && !steps[n].get_widget)
      throw std::invalid_argument("tour step " + std::to_string(n) + " has no target");
  }
  if (!attached_) return;
  cancel_pending();
  steps_ = std::move(steps);
  i_ = -1;
  next();
}

void TourController::next() {
  if (!attached_ || !overlay_) return;
  cancel_pending();
  const int count = static_cast<int>(steps_.size());
  // Stops at the count: with 3 steps the index goes 0, 1, 2, 3 and further calls leave it at 3.
  if (i_ < count) ++i_;
  if (i_ >= count) {
    overlay_->hide();
    return;
  }
  schedule_show(0);
}

void TourController::skip() {
  if (!attached_ || !overlay_) return;
  cancel_pending();
  overlay_->hide();
  steps_.clear();
  i_ = -1;
}

void TourController::refresh() {
  if (running()) show_current();
}

bool TourController::running() const {
  return attached_ && overlay_ && i_ >= 0 && i_ < static_cast<int>(steps_.size());
}

void TourController::show_current() {
  // refresh() can arrive while a retry waits; without this the step would be shown twice.
  pending_show_.cancel();
  // A copy: the step's own functions may end the tour while they run.
  const TourStep step = steps_[static_cast<std::size_t>(i_)];
  std::optional<widgetry::BoxF> rect;
  // start() made sure that get_widget is set when get_rect is not. A null widget leaves rect
  // empty.
  if (step.get_rect) {
    rect = step.get_rect();
  } else if (QWidget* w = step.get_widget()) {
    rect = window_box_of(w);
  }
  if (!running()) return;
  if (!rect) {
    schedule_show(MISSING_RETRY);
    return;
  }
  if (rect->w <= 1 || rect->h <= 1) {
    schedule_show(LAYOUT_RETRY);
    return;
  }
  const bool is_last = i_ == static_cast<int>(steps_.size()) - 1;
  overlay_->show_step(*rect, step.text, is_last, step.location);
}

void TourController::schedule_show(double delay) {
  pending_show_ = uiclock::schedule_once_for(
      this,
      [this, index = i_] {
        if (index == i_ && running()) show_current();
      },
      delay);
}

void TourController::cancel_pending() {
  pending_show_.cancel();
  pending_refresh_.cancel();
}

void TourController::on_resized() {
  if (!running()) return;
  // Each resize restarts the wait: resizes at 0, 0.1 and 0.2 s give one refresh at 0.35 s.
  pending_refresh_.cancel();
  pending_refresh_ = uiclock::schedule_once_for(
      this, [this] { refresh(); }, RESIZE_SETTLE);
}

// Leaves the overlay's display alone, as it now belongs to another controller or is being
// destroyed.
void TourController::release() {
  attached_ = false;
  cancel_pending();
  steps_.clear();
  i_ = -1;
}

}  // namespace tarnwick::tour
