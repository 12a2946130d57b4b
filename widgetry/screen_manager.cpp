/*
 * Switches between named screens by a slide built from a chain of one-shot calls. set_current()
 * notes the leaving screen and the start time, step() places both screens by the time elapsed and
 * schedules the next step, and finish_transition() puts them at rest. A non-null leaving_ is what
 * marks a running slide. current_ already names the new screen while it slides in, so
 * current_changed comes at the start and transition_finished at the end.
 */
#include <tarnlog/logger.h>
#include <widgetry/screen_manager.h>

#include <algorithm>

namespace widgetry {

namespace {
constexpr double FRAME_SECONDS = 1.0 / 60.0;
}

Screen::Screen(const QString& name, QWidget* parent) : FloatLayout(parent), name_(name) {}

ScreenManager::ScreenManager(QWidget* parent) : Widget(parent) {}

void ScreenManager::add_screen(Screen* screen) {
  // A refused screen is not reparented or stored, so it stays with the caller.
  if (has_screen(screen->name())) {
    TARN_LOG_ERROR("A screen named '{}' is already there", screen->name().toStdString());
    return;
  }
  screen->setParent(this);
  screens_.push_back(screen);
  if (current_.isEmpty()) {
    current_ = screen->name();
    place(screen, 0.0);
    screen->show();
    emit current_changed(current_);
    emit transition_finished(current_);
  } else {
    screen->hide();
  }
}

Screen* ScreenManager::get_screen(const QString& name) const {
  for (Screen* s : screens_)
    if (s->name() == name) return s;
  return nullptr;
}

QStringList ScreenManager::screen_names() const {
  QStringList names;
  for (const Screen* s : screens_) names << s->name();
  return names;
}

void ScreenManager::set_current(const QString& name) {
  Screen* next = get_screen(name);
  if (next == nullptr) {
    TARN_LOG_ERROR("No screen named '{}'", name.toStdString());
    return;
  }
  // This comes before the same-name test, so asking again for the screen now sliding in ends its
  // slide at once.
  if (in_transition()) finish_transition();
  if (name == current_) return;
  // Must be read before current_ changes, since current_screen() looks the screen up by that name.
  Screen* previous = current_screen();
  current_ = name;
  emit current_changed(current_);
  // Returning here for a duration of 0 also keeps such a slide from reaching the division in
  // progress().
  if (previous == nullptr || duration_ <= 0) {
    if (previous != nullptr) previous->hide();
    place(next, 0.0);
    next->show();
    next->raise();
    emit transition_finished(current_);
    return;
  }
  leaving_ = previous;
  started_ = uiclock::now_seconds();
  set_touchable(false);
  // Placed one full box away before it is shown, so it does not appear at its final place first.
  place(next, 1.0);
  next->show();
  next->raise();
  frame_ = uiclock::schedule_once_for(
      this, [this] { step(); }, FRAME_SECONDS);
}

double ScreenManager::progress() const {
  return std::clamp((uiclock::now_seconds() - started_) / duration_, 0.0, 1.0);
}

void ScreenManager::place_sliding(double progress) {
  // A quarter of the way through a left slide 800 wide, the old screen is at -200 and the new one
  // at 600.
  place(leaving_, -progress);
  place(current_screen(), 1.0 - progress);
}

void ScreenManager::step() {
  if (!in_transition()) return;
  const double p = progress();
  // The last frame falls on the slide's end, not up to a frame after it; what is left below a
  // millisecond is the end.
  const double left = (1.0 - p) * duration_;
  if (left < 0.001) {
    finish_transition();
    return;
  }
  place_sliding(p);
  // With 5 ms left the next step waits 5 ms, not a whole frame.
  frame_ = uiclock::schedule_once_for(
      this, [this] { step(); }, std::min(FRAME_SECONDS, left));
}

void ScreenManager::finish_transition() {
  // When set_current() cuts a slide short, the next step is still pending and has to be dropped.
  frame_.cancel();
  leaving_->hide();
  place(leaving_, 0.0);
  // Cleared before the signal below, so a slot may call set_current() and start a new slide.
  leaving_ = nullptr;
  place(current_screen(), 0.0);
  set_touchable(true);
  emit transition_finished(current_);
}

// offset_fraction 1 is one screen away on the side the new screen comes from, -1 on the side
// the old one leaves to.
void ScreenManager::place(Screen* screen, double offset_fraction) {
  const QRect area = box();
  int dx = 0;
  int dy = 0;
  switch (direction_) {
    case SlideDirection::left:
      dx = static_cast<int>(offset_fraction * area.width());
      break;
    case SlideDirection::right:
      dx = static_cast<int>(-offset_fraction * area.width());
      break;
    case SlideDirection::up:
      dy = static_cast<int>(offset_fraction * area.height());
      break;
    case SlideDirection::down:
      dy = static_cast<int>(-offset_fraction * area.height());
      break;
  }
  set_box_geometry_of(screen, area.translated(dx, dy));
}

void ScreenManager::set_touchable(bool on) {
  for (Screen* s : screens_) s->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

void ScreenManager::resizeEvent(QResizeEvent* e) {
  Widget::resizeEvent(e);
  // Every screen, hidden ones too, takes the new size at rest; the two that are sliding are then
  // moved back to their offsets.
  for (Screen* s : screens_) place(s, 0.0);
  if (in_transition()) place_sliding(progress());
}

}  // namespace widgetry
