// A drop-down chooser: a flat coloured button showing the current choice that opens a list of
// flat option buttons; picking one makes it the text and closes the list. A press on the button
// within 0.15 s of the last accepted one is swallowed (and logged). The choice is `text`, whose
// changes are the "text" event (text_changed).
#pragma once

#include <widgetry/button.h>
#include <widgetry/drop_down.h>

#include <QStringList>

#include <optional>

namespace widgetry {

struct SpinnerStyle {
  double dropdown_font_size = 20;
  double dropdown_height = 20;  // of each option, pixels
  Rgba dropdown_bg_color{0.2, 0.2, 0.2, 1};
  Rgba dropdown_text_color{1, 1, 1, 1};
  Rgba selected_bg_color{0.3, 0.8, 0.3, 1};
  Rgba selected_text_color{1, 1, 1, 1};
};

class StyledSpinner : public Button {
  Q_OBJECT

 public:
  static constexpr double OPTION_DEBOUNCE_SECONDS = 0.15;

  explicit StyledSpinner(const QString& text = {}, const QStringList& values = {},
                         const SpinnerStyle& style = {}, QWidget* parent = nullptr);
  ~StyledSpinner() override;

  const QStringList& values() const { return values_; }
  // Rebuilds every option button.
  void set_values(const QStringList& values);
  SpinnerStyle& style() { return style_; }
  double touch_min_interval() const { return touch_min_interval_; }
  void set_touch_min_interval(double s) { touch_min_interval_ = s; }
  bool is_open() const { return dropdown_->is_open(); }
  DropDown* dropdown() const { return dropdown_; }
  std::vector<Button*> option_buttons() const;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void on_release() override;

 private:
  void update_dropdown();
  void select(Button* option);
  void apply_selected_look();

  QStringList values_;
  SpinnerStyle style_;
  double touch_min_interval_ = 0.15;
  std::optional<double> last_touch_ts_;
  DropDown* dropdown_;
};

}  // namespace widgetry
