/*
 * Keeps a button and its drop-down list in step. update_dropdown() builds one option button for
 * each value, a release on the spinner opens or closes the list, and a release on an option
 * reaches select(), which copies its text to the spinner and dismisses the list. Presses that
 * follow the last accepted one too closely are stopped before they reach Button.
 */
#include <uiclock/debounce.h>
#include <uiclock/schedule_once.h>
#include <widgetry/styled_spinner.h>

#include <tarnlog/logger.h>

#include <QMouseEvent>

namespace widgetry {

namespace {
// Slack for rounding: a gap that comes out a hair under the interval, such as 0.1499999999 for
// 0.15, still counts as long enough.
constexpr double EPSILON = 1e-9;
}  // namespace

StyledSpinner::StyledSpinner(const QString& text, const QStringList& values,
                             const SpinnerStyle& style, QWidget* parent)
    : Button(text, parent), values_(values), style_(style), dropdown_(new DropDown(this)) {
  apply_selected_look();
  update_dropdown();
  connect(dropdown_, &DropDown::dismissed, this, [this] { update(); });
}

StyledSpinner::~StyledSpinner() {
  // An open list lives in the window: take it back so it goes with the spinner.
  if (dropdown_->parent() != this) dropdown_->setParent(this);
}

void StyledSpinner::apply_selected_look() {
  set_background_normal(QString());
  set_background_color(style_.selected_bg_color);
  set_color(style_.selected_text_color);
}

void StyledSpinner::set_values(const QStringList& values) {
  values_ = values;
  update_dropdown();
}

std::vector<Button*> StyledSpinner::option_buttons() const {
  std::vector<Button*> out;
  for (QWidget* w : dropdown_->container()->managed_children()) {
    if (auto* b = qobject_cast<Button*>(w)) out.push_back(b);
  }
  return out;
}

void StyledSpinner::update_dropdown() {
  // The options are rebuilt from scratch and the style is copied into them, so a change made
  // through style() reaches them only at the next set_values().
  dropdown_->clear_widgets();
  for (const QString& value : values_) {
    auto* option = new Button(value);
    set_size_hint(option, 1.0, std::nullopt);
    option->set_box_size(QSize(option->width(), static_cast<int>(style_.dropdown_height)));
    option->set_font_size(style_.dropdown_font_size);
    option->set_background_normal(QString());
    option->set_background_color(style_.dropdown_bg_color);
    option->set_color(style_.dropdown_text_color);
    uiclock::bind_debounced_once(
        option, "on_release", [this](QObject* who) { select(qobject_cast<Button*>(who)); },
        OPTION_DEBOUNCE_SECONDS);
    dropdown_->add_widget(option);
  }
}

void StyledSpinner::select(Button* option) {
  if (option == nullptr) return;
  set_text(option->text());
  dropdown_->dismiss();
  apply_selected_look();
}

void StyledSpinner::mousePressEvent(QMouseEvent* e) {
  if (collide_point(e->position())) {
    const double now = uiclock::now_seconds();
    // Only accepted presses set last_touch_ts_, so swallowed ones do not extend the wait: of
    // presses at 0, 0.10 and 0.16 s, the second is swallowed and the third accepted.
    if (last_touch_ts_ && now - *last_touch_ts_ < touch_min_interval_ - EPSILON) {
      TARN_LOG_INFO("StyledSpinner: debounced extra touch_down");
      e->accept();
      return;
    }
    last_touch_ts_ = now;
  }
  Button::mousePressEvent(e);
}

void StyledSpinner::on_release() {
  Button::on_release();
  // Without values there is nothing to choose, so the list is not opened.
  if (values_.isEmpty()) return;
  if (dropdown_->is_open()) {
    dropdown_->dismiss();
  } else {
    dropdown_->open(this);
  }
}

}  // namespace widgetry
