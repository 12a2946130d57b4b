/*
 * Lays a dimming layer, a target outline, an arrow and a text panel over the parent widget and
 * swallows presses meant for what lies below. show_step() stores the step and marks it as showing;
 * redraw() then derives the panel layout and arrow from that stored state, and runs again on each
 * resize or move. Window boxes are converted to widget coordinates just before they are applied.
 * Button presses pass through a debounce to whichever callback set is current.
 */
#include <tarnwick/table/game_screen.h>
#include <tarnwick/tour/tour_message.h>
#include <tarnwick/tour/tour_overlay.h>
#include <tarnwick/tour/window_rect.h>
#include <uiclock/debounce.h>
#include <widgetry/metrics.h>
#include <widgetry/rounded_button.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QWheelEvent>

#include <array>
#include <cmath>
#include <utility>

namespace tarnwick::tour {

namespace {

struct ButtonTexts {
  const char* language;
  const char* next;
  const char* done;
  const char* skip;
};

// The first row doubles as the fallback for a language that is not listed.
constexpr std::array<ButtonTexts, 2> BUTTON_TEXTS{{
    {"ENG", "Next", "Done", "Skip"},
    {"CHN", "下一步", "完成", "跳过"},
}};

QRect snapped(const QRectF& r) {
  const auto left = static_cast<int>(std::lround(r.left()));
  const auto top = static_cast<int>(std::lround(r.top()));
  const auto right = static_cast<int>(std::lround(r.right()));
  const auto bottom = static_cast<int>(std::lround(r.bottom()));
  return {left, top, right - left, bottom - top};
}

// The panel's rounded fill and its thin border.
class Panel : public widgetry::Widget {
 public:
  explicit Panel(QWidget* parent) : widgetry::Widget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = widgetry::dp(2);
    const QRectF r = QRectF(box());
    p.setPen(Qt::NoPen);
    p.setBrush(widgetry::to_qcolor(TourOverlay::PANEL_BG));
    p.drawRoundedRect(r, radius, radius);
    p.setPen(QPen(widgetry::to_qcolor(TourOverlay::PANEL_BORDER), 1));
    p.setBrush(Qt::NoBrush);
    // A 1 pixel pen is centred on its path, so half a pixel inwards keeps the whole border inside
    // the box.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  }
};

}  // namespace

// What lies over the panel too: the dim layer, the target's outline and the arrow, in the
// overlay's own coordinates. It takes no presses.
class TourOverlay::DrawLayer : public widgetry::Widget {
 public:
  explicit DrawLayer(QWidget* parent) : widgetry::Widget(parent) {
    // The layer is stacked above the panel and covers it, so without this Skip and Next would
    // never get a press.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  void set(const QRectF& outline, const QPointF& start, const QPointF& shaft_end,
           const std::array<QPointF, 3>& head) {
    outline_ = outline;
    start_ = start;
    shaft_end_ = shaft_end;
    head_ = head;
    drawn_ = true;
    update();
  }
  void clear() {
    drawn_ = false;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!drawn_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The dim comes first so that outline and arrow keep their full brightness on top of it.
    p.fillRect(rect(), widgetry::to_qcolor(DIM));
    const QColor yellow = widgetry::to_qcolor(HIGHLIGHT);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(yellow, widgetry::dp(2), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(outline_);
    p.setPen(QPen(yellow, widgetry::dp(1.6), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(start_, shaft_end_);
    p.setPen(Qt::NoPen);
    p.setBrush(yellow);
    p.drawPolygon(head_.data(), static_cast<int>(head_.size()));
  }

 private:
  // While false, paintEvent leaves the layer empty and the stored shapes are stale.
  bool drawn_ = false;
  QRectF outline_;
  QPointF start_;
  QPointF shaft_end_;
  std::array<QPointF, 3> head_{};
};

TourOverlay::TourOverlay(const std::string& language, QWidget* parent)
    : widgetry::Widget(parent), language_(language) {
  setObjectName(QStringLiteral("tour_overlay"));
  panel = new Panel(this);
  panel->setObjectName(QStringLiteral("tour_panel"));
  msg = new TourMessage(panel);
  btn_skip = new widgetry::RoundedButton(button_text("skip"), panel);
  btn_skip->setObjectName(QStringLiteral("tour_skip_button"));
  btn_next = new widgetry::RoundedButton(button_text("next"), panel);
  btn_next->setObjectName(QStringLiteral("tour_next_button"));
  for (widgetry::RoundedButton* b : {btn_skip, btn_next}) {
    b->set_font_size(table::table_sizes().font_size);
    b->set_box_size(QSize(120, 44));
  }
  layer_ = new DrawLayer(this);
  layer_->raise();

  // Each handler copies its callback before calling it. The callback may replace the whole set,
  // for instance by handing the overlay to another controller, and would otherwise destroy the
  // function that is still running.
  uiclock::bind_debounced_once(
      btn_skip, "on_release",
      [this] {
        if (auto fn = callbacks_.on_skip) fn();
      },
      BUTTON_DEBOUNCE);
  uiclock::bind_debounced_once(
      btn_next, "on_release",
      [this] {
        if (auto fn = callbacks_.on_next) fn();
      },
      BUTTON_DEBOUNCE);
  // Hidden explicitly, so that neither a parent's show nor a container's shows it.
  widgetry::Widget::setVisible(false);
}

// The child widgets and a child controller are deleted later, by the base destructor. Running
// on_released here lets the controller detach first, so its own destructor returns before it
// touches the overlay.
TourOverlay::~TourOverlay() {
  // A controller among the children must not reach back into an overlay being destroyed.
  showing_ = false;
  const TourCallbacks old = std::exchange(callbacks_, {});
  if (old.on_released) old.on_released();
}

QString TourOverlay::button_text(std::string_view key) const {
  const ButtonTexts* table = &BUTTON_TEXTS[0];
  for (const ButtonTexts& t : BUTTON_TEXTS)
    if (language_ == t.language) table = &t;
  const char* text = key == "next"   ? table->next
                     : key == "done" ? table->done
                     : key == "skip" ? table->skip
                                     : nullptr;
  // The key is a view that need not end in a null character, so its length is passed along.
  return text != nullptr ? QString::fromUtf8(text) : QString::fromUtf8(key.data(), key.size());
}

void TourOverlay::set_language(const std::string& language) {
  language_ = language;
  btn_skip->set_text(button_text("skip"));
  btn_next->set_text(button_text("next"));
}

void TourOverlay::set_callbacks(TourCallbacks callbacks) {
  // The new set is in place before the old one hears of its release, so anything on_released does
  // to the callbacks is not overwritten afterwards.
  const TourCallbacks old = std::exchange(callbacks_, std::move(callbacks));
  if (old.on_released) old.on_released();
}

void TourOverlay::show_step(const widgetry::BoxF& rect, const QString& text, bool is_last,
                            PanelLocation location) {
  // The parent may have changed size while the overlay was hidden, so its rectangle is taken
  // afresh for each step.
  if (QWidget* p = parentWidget()) set_box_geometry(p->rect());
  target_rect_ = rect;
  text_ = text;
  panel_location_ = location;
  btn_next->set_text(button_text(is_last ? "done" : "next"));
  // Must be set before redraw(), which clears the drawing when no step is showing.
  showing_ = true;
  widgetry::Widget::setVisible(true);
  // Siblings created after the overlay would otherwise be stacked above it and still take presses.
  raise();
  // Called directly, since a second step in an unchanged window causes no resize or move event.
  redraw();
}

void TourOverlay::setVisible(bool visible) {
  if (visible && !showing_) return;
  if (!visible) showing_ = false;
  widgetry::Widget::setVisible(visible);
  if (!visible) redraw();
}

void TourOverlay::redraw() {
  if (!showing_) {
    layout_.reset();
    arrow_.reset();
    layer_->clear();
    return;
  }
  const double font = table::table_sizes().font_size;
  const double density = widgetry::density();
  // Font and text go in before the layout, because the layout measures the message through
  // text_height(), which reads both.
  msg->set_font_size(font);
  msg->set_text(text_);
  const PanelInput in{window_box_of(this), target_rect_, pad_, panel_location_, font, density,
                      min_button_height_};
  layout_ = layout_panel(in, [this](double width) { return msg->text_height(width); });
  for (widgetry::RoundedButton* b : {btn_skip, btn_next}) b->set_font_size(font);

  // The panel is placed first: the boxes of its children are converted relative to the panel, so
  // they would come out wrong against its old position.
  widgetry::set_box_geometry_of(panel, snapped(from_window(layout_->panel, this)));
  widgetry::set_box_geometry_of(msg, snapped(from_window(layout_->msg, panel)));
  btn_skip->set_box_geometry(snapped(from_window(layout_->skip, panel)));
  btn_next->set_box_geometry(snapped(from_window(layout_->next, panel)));

  // Filling the overlay from its corner gives the layer the same coordinates, so points converted
  // for the overlay can be painted unchanged.
  layer_->setGeometry(rect());
  arrow_ = arrow_geometry(layout_->panel, layout_->side, target_rect_, density);
  // A point is converted as a box of no size, whose top left is the point itself. In an overlay
  // filling a 600 high window, y 494 becomes row 106.
  const auto local = [this](const Point& pt) {
    return from_window(widgetry::BoxF{pt.x, pt.y, 0, 0}, this).topLeft();
  };
  layer_->set(from_window(target_rect_, this), local(arrow_->start), local(arrow_->shaft_end),
              {local(arrow_->tip), local(arrow_->left), local(arrow_->right)});
}

void TourOverlay::resizeEvent(QResizeEvent* e) {
  widgetry::Widget::resizeEvent(e);
  // Redraws around the old target at once, so the overlay fits its new size before the listener
  // has found the target's new place.
  redraw();
  // Not the size a hidden overlay took meanwhile, which arrives as it shows its new step.
  if (!e->oldSize().isValid()) return;
  if (auto fn = callbacks_.on_resized) fn();
}

void TourOverlay::moveEvent(QMoveEvent* e) {
  widgetry::Widget::moveEvent(e);
  // The stored target is in window coordinates, so its place within the overlay shifts when the
  // overlay moves.
  redraw();
}

// Accepting ends the event here; an ignored one would travel on to the parent. Presses that the
// message and the panel leave unhandled climb to the overlay and stop here too.
void TourOverlay::mousePressEvent(QMouseEvent* e) { e->accept(); }
void TourOverlay::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void TourOverlay::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void TourOverlay::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void TourOverlay::wheelEvent(QWheelEvent* e) { e->accept(); }

}  // namespace tarnwick::tour
