// A one-line password entry with an eye button beside it that shows or hides the typed
// characters. The text comes back exactly as typed (no trimming).
#pragma once

#include <widgetry/box_layout.h>
#include <widgetry/image_button.h>

#include <QLineEdit>

namespace widgetry {

class PasswordField : public BoxLayout {
  Q_OBJECT

 public:
  static constexpr double TOGGLE_DEBOUNCE_SECONDS = 0.15;

  // font_size < 0: 16 sp. `mask_char` stands for each hidden character; it is read only here.
  explicit PasswordField(double font_size = -1, QChar mask_char = QLatin1Char('*'),
                         QWidget* parent = nullptr);

  QString text() const { return password_input_->text(); }
  bool revealed() const { return revealed_; }
  void toggle_visibility();

  QLineEdit* password_input() const { return password_input_; }
  ImageButton* toggle_btn() const { return toggle_btn_; }
  const QString& icon_open() const { return icon_open_; }
  const QString& icon_closed() const { return icon_closed_; }

 private:
  bool revealed_ = false;
  QString icon_open_ = QStringLiteral("images/eye_open.png");
  QString icon_closed_ = QStringLiteral("images/eye_closed.png");
  QLineEdit* password_input_;
  ImageButton* toggle_btn_;
};

}  // namespace widgetry
