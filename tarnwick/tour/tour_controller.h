// Runs one guided tour over the tour overlay: the list of steps and the step on show, each
// step put up as soon as its target has a place on the window, Next (Done on the last step),
// Skip, and the step shown again once the window has settled after a resize.
//
// Every display and retry it has waiting belongs to the step on show: Next, Skip, the end of
// the tour, a new start or another controller taking the overlay drop them, so an old step
// never comes back and nothing covers the screen after the tour.
#pragma once

#include <tarnwick/tour/panel_layout.h>
#include <uiclock/schedule_once.h>
#include <widgetry/geometry.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tarnwick::tour {

class TourOverlay;

// One step: its target, found when the step is shown, by rectangle (window coordinates) or by
// widget; get_rect wins when both are given. Either gives nothing while there is no target yet.
struct TourStep {
  std::function<QWidget*()> get_widget;
  std::function<std::optional<widgetry::BoxF>()> get_rect;
  QString text;
  PanelLocation location = PanelLocation::bottom;
};

class TourController : public QObject {
  Q_OBJECT

 public:
  // Seconds until a step whose target is missing, or not laid out yet (1 pixel or less either
  // way), is tried again.
  static constexpr double MISSING_RETRY = 0.08;
  static constexpr double LAYOUT_RETRY = 0.05;
  // Seconds after the last of a burst of resizes until the step is shown at its target's new
  // place: after the table's own update, which follows a resize by a tenth of a second.
  static constexpr double RESIZE_SETTLE = 0.15;

  // A child of the overlay; from now on the overlay's Next, Skip and resizes reach this
  // controller, and the one that had them drops its tour.
  explicit TourController(TourOverlay* overlay);
  // A controller that still drives the overlay ends its tour and hides it.
  ~TourController() override;

  // Starts at the first step. Throws std::invalid_argument for a step without a target.
  void start(std::vector<TourStep> steps);
  void next();
  void skip();
  // Shows the step on show again, at its target's place now; nothing between tours.
  void refresh();

  // The step on show: -1 before the tour and after Skip, the number of steps once finished.
  int i() const { return i_; }
  const std::vector<TourStep>& steps() const { return steps_; }
  // False once another controller has taken the overlay.
  bool drives_overlay() const { return attached_; }

 private:
  bool running() const;
  void show_current();
  void schedule_show(double delay);
  void cancel_pending();
  void on_resized();
  void release();

  QPointer<TourOverlay> overlay_;
  std::vector<TourStep> steps_;
  int i_ = -1;
  bool attached_ = false;
  uiclock::ScheduledCall pending_show_;
  uiclock::ScheduledCall pending_refresh_;
};

}  // namespace tarnwick::tour
