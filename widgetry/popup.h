// The base of every popup: a modal overlay inside the window that dims what lies under it and
// shows a panel with its title (drawn inside, with its own colour, alignment, font and size), a
// separator line and one content widget. The panel's size is relative to the window unless a
// size hint is none. A touch outside the panel, or Escape, dismisses it when auto_dismiss is on.
#pragma once

#include <widgetry/label.h>
#include <widgetry/rgba.h>
#include <widgetry/widget.h>

#include <optional>

namespace widgetry {

class Popup : public Widget {
  Q_OBJECT

 public:
  static constexpr Rgba DEFAULT_BACKGROUND{0.17, 0.17, 0.18, 0.97};
  static constexpr Rgba DEFAULT_SEPARATOR{47 / 255.0, 167 / 255.0, 212 / 255.0, 1};

  explicit Popup(QWidget* parent = nullptr);

  const QString& title() const { return title_; }
  void set_title(const QString& title);
  void set_title_color(const Rgba& c);
  void set_title_align(HAlign a);
  void set_title_font(const QString& family);
  // The bold face of the title font (off unless set).
  void set_title_bold(bool bold);
  void set_title_size(double pixels);
  void set_separator_color(const Rgba& c);
  void set_background_color(const Rgba& c);
  void set_overlay_color(const Rgba& c);
  bool auto_dismiss() const { return auto_dismiss_; }
  void set_auto_dismiss(bool on) { auto_dismiss_ = on; }
  // Fractions of the window; none keeps the fixed panel size of that axis.
  void set_size_hint(std::optional<double> x, std::optional<double> y);
  void set_panel_size(const QSize& size);
  // Where the panel sits in the window, y upwards (default: centred).
  void set_panel_pos_hint(const PosHint& pos);

  // Takes ownership of the content widget (it becomes a child of the popup).
  void set_content(QWidget* content);
  QWidget* content() const { return content_; }

  // Shows the popup over the widget `over`, normally a window (default: the window set by
  // set_default_window, else the active window, else the first visible top-level widget). The
  // widget then owns the popup (Qt parent); a popup made for one use can deleteLater itself
  // on dismissed().
  void open(QWidget* over = nullptr);
  void dismiss();
  bool is_open() const { return open_; }

  // The panel's rectangle in the popup's (the window's) coordinates.
  QRect panel_rect() const;
  QRect content_rect() const;

  static void set_default_window(QWidget* window);

 signals:
  void opened();
  void dismissed();

 protected:
  // Hooks that run before the signals; a subclass may refuse a dismiss by returning false.
  virtual void on_open() {}
  virtual bool on_dismiss() { return true; }

  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void relayout();
  double title_height() const;
  QFont title_qfont() const;

  QString title_;
  Rgba title_color_{1, 1, 1, 1};
  HAlign title_align_ = HAlign::left;
  QString title_font_;  // the default family when the popup is built
  bool title_bold_ = false;
  double title_size_;
  Rgba separator_color_ = DEFAULT_SEPARATOR;
  Rgba background_color_ = DEFAULT_BACKGROUND;
  Rgba overlay_color_{0, 0, 0, 0.7};
  bool auto_dismiss_ = true;
  std::optional<double> hint_x_ = 1.0;
  std::optional<double> hint_y_ = 1.0;
  QSize panel_size_;
  PosHint panel_pos_ = CENTERED;
  QWidget* content_ = nullptr;
  QWidget* window_ = nullptr;  // cleared when the window is destroyed
  bool open_ = false;
  bool press_outside_ = false;
};

}  // namespace widgetry
