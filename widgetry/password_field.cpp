/*
 * Builds a row of a password line edit and an eye button, and switches the edit's echo mode and
 * the button's icon together from one flag.
 */
#include <uiclock/debounce.h>
#include <widgetry/metrics.h>
#include <widgetry/password_field.h>

namespace widgetry {

PasswordField::PasswordField(double font_size, QChar mask_char, QWidget* parent)
    : BoxLayout(Orientation::horizontal, parent),
      password_input_(new QLineEdit),
      toggle_btn_(new ImageButton) {
  set_spacing(dp(3));
  set_size_hint(this, std::nullopt, std::nullopt);
  QFont f = password_input_->font();
  // Rounds to the nearest pixel, 15.6 to 16, and stays at 1 or more because QFont refuses a pixel
  // size of 0.
  f.setPixelSize(std::max(1, static_cast<int>((font_size < 0 ? sp(16) : font_size) + 0.5)));
  password_input_->setFont(f);
  password_input_->setEchoMode(QLineEdit::Password);
  // The style property takes the character's code, 42 for '*'.
  password_input_->setStyleSheet(
      QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(mask_char.unicode()));
  set_size_hint(password_input_, 0.8, 1.0);
  toggle_btn_->set_source(icon_closed_);
  toggle_btn_->set_fit_mode(FitMode::contain);
  toggle_btn_->set_hover_enabled(false);
  set_size_hint(toggle_btn_, 0.2, 1.0);
  uiclock::bind_debounced_once(
      toggle_btn_, "on_press", [this] { toggle_visibility(); }, TOGGLE_DEBOUNCE_SECONDS);
  add_widget(password_input_);
  add_widget(toggle_btn_);
}

void PasswordField::toggle_visibility() {
  revealed_ = !revealed_;
  // The echo mode changes only the display, so text() is the same either way.
  password_input_->setEchoMode(revealed_ ? QLineEdit::Normal : QLineEdit::Password);
  toggle_btn_->set_source(revealed_ ? icon_open_ : icon_closed_);
}

}  // namespace widgetry
