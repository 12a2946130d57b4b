/*
 * Shows a modal overlay that fills a window, with a panel, a title, a separator and an optional
 * content widget on it. open() picks the window, makes the popup its child and watches its resizes
 * through an event filter; dismiss() ends the watching and hides the popup. Content placement,
 * painting and the test for a click outside all start from panel_rect(), so setters that change
 * the geometry go through relayout().
 */
#include <widgetry/container.h>
#include <widgetry/font_family.h>
#include <widgetry/layout_math.h>
#include <widgetry/metrics.h>
#include <widgetry/popup.h>

#include <tarnlog/logger.h>

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace widgetry {

namespace {
QWidget*& default_window_slot() {
  static QWidget* slot = nullptr;
  return slot;
}

// The first match wins: the caller's window, the default one, the active one, then a visible
// top-level that is not itself a popup.
QWidget* pick_window(QWidget* requested) {
  if (requested != nullptr) return requested;
  if (QWidget* w = default_window_slot()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && dynamic_cast<Popup*>(w) == nullptr) return w;
  }
  return nullptr;
}
}  // namespace

// The default sizes become pixels here, so a later set_density() does not change them, while
// paddings call dp() on each use.
Popup::Popup(QWidget* parent)
    : Widget(parent),
      title_font_(default_font_family()),
      title_size_(sp(14)),
      panel_size_(dp(400), dp(300)) {
  hide();
  setFocusPolicy(Qt::StrongFocus);
}

void Popup::set_default_window(QWidget* window) {
  default_window_slot() = window;
  if (window != nullptr) {
    QObject::connect(window, &QObject::destroyed, [window] {
      // The comparison keeps the end of an earlier default window from clearing a newer one.
      if (default_window_slot() == window) default_window_slot() = nullptr;
    });
  }
}

void Popup::set_title(const QString& title) {
  title_ = title;
  relayout();
}
void Popup::set_title_color(const Rgba& c) {
  title_color_ = c;
  update();
}
void Popup::set_title_align(HAlign a) {
  title_align_ = a;
  update();
}
// Family, weight and size feed title_height() and so can move the content; colour and alignment
// need only a repaint.
void Popup::set_title_font(const QString& family) {
  title_font_ = family;
  relayout();
}
void Popup::set_title_bold(bool bold) {
  title_bold_ = bold;
  relayout();
}
void Popup::set_title_size(double pixels) {
  title_size_ = pixels;
  relayout();
}
void Popup::set_separator_color(const Rgba& c) {
  separator_color_ = c;
  update();
}
void Popup::set_background_color(const Rgba& c) {
  background_color_ = c;
  update();
}
void Popup::set_overlay_color(const Rgba& c) {
  overlay_color_ = c;
  update();
}

void Popup::set_size_hint(std::optional<double> x, std::optional<double> y) {
  hint_x_ = x;
  hint_y_ = y;
  relayout();
}

void Popup::set_panel_size(const QSize& size) {
  panel_size_ = size;
  relayout();
}

void Popup::set_content(QWidget* content) {
  // Setting the same widget again must not reach deleteLater() below. The popup becomes the parent
  // of new content and deletes what it replaces.
  if (content_ == content) return;
  if (content_ != nullptr) content_->deleteLater();
  content_ = content;
  if (content_ != nullptr) {
    content_->setParent(this);
    content_->show();
  }
  relayout();
}

QFont Popup::title_qfont() const {
  QFont f(title_font_);
  f.setBold(title_bold_);
  f.setPixelSize(std::max(1, static_cast<int>(title_size_ + 0.5)));
  return f;
}

double Popup::title_height() const { return QFontMetricsF(title_qfont()).height() + dp(16); }

void Popup::set_panel_pos_hint(const PosHint& pos) {
  panel_pos_ = pos;
  relayout();
}

QRect Popup::panel_rect() const {
  const QSize area = size();
  const BoxF parent{0, 0, static_cast<double>(area.width()), static_cast<double>(area.height())};
  // A hint is a share of the popup's area, rounded down: 0.5 of 801 gives 400. The panel starts
  // centred, and float_place() moves it only on an axis with a position hint.
  const double w = hint_x_ ? std::floor(*hint_x_ * area.width()) : panel_size_.width();
  const double h = hint_y_ ? std::floor(*hint_y_ * area.height()) : panel_size_.height();
  const BoxF start{(parent.w - w) / 2, (parent.h - h) / 2, w, h};
  const BoxF placed = float_place(
      parent, LayoutChild{Hints{SizeHint{std::nullopt, std::nullopt}, panel_pos_}, start});
  return to_qt(placed, parent.h).toRect();
}

QRect Popup::content_rect() const {
  const QRectF panel(panel_rect());
  const double pad = dp(12);
  // Must match the title layout in paintEvent(). With density 1, a panel top of 100 and a title
  // height of 36, content starts at 100 + 12 + 36 + 4 = 152.
  const double top = panel.top() + pad + title_height() + dp(4);
  return QRectF(panel.left() + pad, top, panel.width() - 2 * pad, panel.bottom() - pad - top)
      .toRect();
}

void Popup::relayout() {
  if (content_ != nullptr) set_box_geometry_of(content_, content_rect());
  update();
}

void Popup::open(QWidget* over) {
  if (open_) return;
  QWidget* target = pick_window(over);
  if (target == nullptr) {
    TARN_LOG_WARN("Popup '{}' has no window to open in", title_.toStdString());
    return;
  }
  if (window_ != target) {
    window_ = target;
    connect(target, &QObject::destroyed, this, [this, target] {
      if (window_ == target) window_ = nullptr;
    });
  }
  setParent(target);
  Container::set_unmanaged(this, true);
  setGeometry(target->rect());
  target->installEventFilter(this);
  open_ = true;
  // setParent() hides a widget, so show() must follow it.
  show();
  raise();
  setFocus(Qt::PopupFocusReason);
  relayout();
  // open_ is already set, so an open() call from this hook or a slot returns at once.
  on_open();
  emit opened();
}

void Popup::dismiss() {
  // on_dismiss() can keep the popup open by returning false.
  if (!open_ || !on_dismiss()) return;
  open_ = false;
  if (window_ != nullptr) window_->removeEventFilter(this);
  hide();
  emit dismissed();
}

bool Popup::eventFilter(QObject* watched, QEvent* e) {
  if (window_ != nullptr && watched == window_ && e->type() == QEvent::Resize) {
    setGeometry(window_->rect());
    relayout();
  }
  return false;
}

void Popup::mousePressEvent(QMouseEvent* e) {
  // The overlay is modal: every press stops here.
  press_outside_ = !panel_rect().contains(e->position().toPoint());
  e->accept();
}

void Popup::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  // Both press and release must fall outside, so a drag that starts or ends on the panel does not
  // close it.
  if (press_outside_ && auto_dismiss_ && !panel_rect().contains(e->position().toPoint())) dismiss();
  press_outside_ = false;
}

void Popup::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && auto_dismiss_) {
    dismiss();
    return;
  }
  // Accepted keys do not travel on to the window behind.
  e->accept();
}

void Popup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), to_qcolor(overlay_color_));
  const QRectF panel(panel_rect());
  QPainterPath path;
  path.addRoundedRect(panel, dp(4), dp(4));
  p.fillPath(path, to_qcolor(background_color_));
  const double pad = dp(12);
  const QRectF title_box(panel.left() + pad + dp(8), panel.top() + pad,
                         panel.width() - 2 * pad - dp(16), title_height());
  p.setFont(title_qfont());
  p.setPen(to_qcolor(title_color_));
  const int align = title_align_ == HAlign::left    ? Qt::AlignLeft
                    : title_align_ == HAlign::right ? Qt::AlignRight
                                                    : Qt::AlignHCenter;
  p.drawText(title_box, align | Qt::AlignVCenter | Qt::TextSingleLine, title_);
  const double sep_h = dp(2);
  // Centres the line in the dp(4) gap above the content: at density 1 it leaves 1 pixel, draws 2
  // and leaves 1.
  const QRectF sep(panel.left() + pad, title_box.bottom() + (dp(4) - sep_h) / 2,
                   panel.width() - 2 * pad, sep_h);
  p.fillRect(sep, to_qcolor(separator_color_));
}

}  // namespace widgetry
