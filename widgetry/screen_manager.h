// Named screens and the manager that shows one of them at a time, sliding the next one in over
// the clock (so a virtual clock drives the slide in tests). Touches wait while a slide runs.
#pragma once

#include <uiclock/schedule_once.h>
#include <widgetry/float_layout.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace widgetry {

// A free-positioning screen whose children fill it by their hints.
class Screen : public FloatLayout {
  Q_OBJECT

 public:
  explicit Screen(const QString& name, QWidget* parent = nullptr);
  const QString& name() const { return name_; }

 private:
  QString name_;
};

enum class SlideDirection { left, right, up, down };

class ScreenManager : public Widget {
  Q_OBJECT

 public:
  static constexpr double DEFAULT_DURATION = 0.4;  // seconds

  explicit ScreenManager(QWidget* parent = nullptr);

  void set_slide_direction(SlideDirection direction) { direction_ = direction; }
  SlideDirection slide_direction() const { return direction_; }
  // 0 switches at once.
  void set_transition_duration(double seconds) { duration_ = seconds; }

  // Takes ownership; the first screen added becomes the current one. A second screen of the
  // same name is refused (logged).
  void add_screen(Screen* screen);
  Screen* get_screen(const QString& name) const;
  bool has_screen(const QString& name) const { return get_screen(name) != nullptr; }
  QStringList screen_names() const;

  // Empty while there is no screen.
  const QString& current() const { return current_; }
  Screen* current_screen() const { return get_screen(current_); }
  // Slides the named screen in; an unknown name is logged and changes nothing. A slide still
  // running is finished first.
  void set_current(const QString& name);
  bool in_transition() const { return leaving_ != nullptr; }

 signals:
  void current_changed(const QString& name);
  // The named screen fills the manager and takes touches.
  void transition_finished(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  double progress() const;
  void place_sliding(double progress);
  void step();
  void finish_transition();
  void place(Screen* screen, double offset_fraction);
  void set_touchable(bool on);

  std::vector<Screen*> screens_;
  QString current_;
  SlideDirection direction_ = SlideDirection::left;
  double duration_ = DEFAULT_DURATION;
  Screen* leaving_ = nullptr;
  double started_ = 0.0;
  uiclock::ScheduledCall frame_;
};

}  // namespace widgetry
