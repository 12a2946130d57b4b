#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/hand_order.h>
#include <uiclock/schedule_once.h>
#include <widgetry/metrics.h>

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace tarnwick::table {

namespace {

// A selected card's lift, from the window's height scale at the moment it is drawn.
double raise_now() { return widgetry::dp(20 * table_sizes().scale_y); }

QRect outer(const QRectF& r) { return r.toAlignedRect(); }

}  // namespace

HandFan::HandFan(GameScreen* root) : QWidget(root), root_(root) {
  setObjectName(QStringLiteral("hand_fan"));
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TranslucentBackground);
  update_mask();
}

void HandFan::set_hand(rulewright::Cards hand, const rulewright::Cards& selection) {
  const bool same_hand = hand == hand_;
  raised_ = raised_positions(hand, selection, same_hand ? raised_ : std::vector<bool>{});
  hand_ = std::move(hand);
  if (!same_hand) last_tap_.assign(hand_.size(), -1e9);
  relayout();
  update();
}

void HandFan::set_raised(int position, bool raised) {
  if (position < 0 || static_cast<std::size_t>(position) >= raised_.size()) return;
  const auto i = static_cast<std::size_t>(position);
  if (raised_[i] == raised) return;
  const QRect before = outer(widget_rect(position));
  raised_[i] = raised;
  // The cards to its right lie over it: they are drawn again inside this rectangle.
  update(before.united(outer(widget_rect(position))));
}

void HandFan::relayout() {
  if (parentWidget() != nullptr && geometry() != parentWidget()->rect())
    setGeometry(parentWidget()->rect());
  geometry_ = hand_geometry(static_cast<int>(hand_.size()),
                            {static_cast<double>(width()), static_cast<double>(height())},
                            table_sizes(), shell::app_state().facts.device.IS_MOBILE, raise_now());
  update_mask();
  // The pictures at a new card size are scaled now, in the background, not at their first frame.
  CardPictures::instance().prepare(table_card_boxes(table_sizes()));
}

QRectF HandFan::widget_rect(int position) const {
  const auto i = static_cast<std::size_t>(position);
  return widget_rect(position, i < raised_.size() && raised_[i]);
}

QRectF HandFan::widget_rect(int position, bool raised) const {
  const QRectF up = geometry_.card_rect(position, raised);
  return QRectF(up.x(), height() - up.y() - up.height(), up.width(), up.height());
}

void HandFan::update_mask() {
  // Every card's place both lowered and raised: a raise leaves the mask as it is, since a new
  // mask repaints all that lies beneath the fan, that is the whole table.
  QRegion region;
  for (int i = 0; i < static_cast<int>(hand_.size()); ++i)
    region += outer(widget_rect(i, false).united(widget_rect(i, true)));
  // An empty mask would show the whole widget: a hand of no cards takes no taps at all.
  if (region.isEmpty()) region = QRegion(-2, -2, 1, 1);
  if (region != mask()) setMask(region);
}

void HandFan::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.setClipRegion(e->region());
  CardPictures& pictures = CardPictures::instance();
  for (int i = 0; i < static_cast<int>(hand_.size()); ++i) {
    const QRectF r = widget_rect(i);
    if (!e->region().intersects(outer(r))) continue;
    const auto drawn =
        pictures.face(hand_[static_cast<std::size_t>(i)], r, widgetry::FitMode::fill);
    if (drawn.pixmap != nullptr) {
      p.drawPixmap(drawn.target.topLeft(), *drawn.pixmap);
    } else {
      p.fillRect(r, Qt::white);
    }
  }
}

void HandFan::mousePressEvent(QMouseEvent* e) {
  const QPointF up(e->position().x(), height() - e->position().y());
  const auto hit = hand_card_at(geometry_, raised_, up);
  pressed_ = hit ? *hit : -1;
  e->accept();
}

void HandFan::mouseReleaseEvent(QMouseEvent* e) {
  const QPointF up(e->position().x(), height() - e->position().y());
  const auto hit = hand_card_at(geometry_, raised_, up);
  const int position = pressed_;
  pressed_ = -1;
  e->accept();
  if (!hit || *hit != position) return;
  const auto i = static_cast<std::size_t>(position);
  const double now = widgetry::clock::now_seconds();
  if (i >= last_tap_.size() || now - last_tap_[i] < TAP_DEBOUNCE) return;
  last_tap_[i] = now;
  root_->toggle_card_selection(position);
}

}  // namespace tarnwick::table
