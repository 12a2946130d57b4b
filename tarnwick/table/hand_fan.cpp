#include <tarnwick/table/card_overlap.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/hand_order.h>
#include <tarnwick/table/table_parts.h>
#include <uiclock/schedule_once.h>
#include <widgetry/metrics.h>

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>
#include <vector>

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

const rulewright::Cards& HandFan::hand() const { return root_->model().hand; }

const std::vector<bool>& HandFan::raised() const { return root_->model().raised; }

bool HandFan::is_raised(int position) const {
  const auto i = static_cast<std::size_t>(position);
  return i < raised().size() && raised()[i];
}

void HandFan::show_hand(bool new_hand) {
  if (new_hand) last_tap_.assign(hand().size(), -1e9);
  relayout();
  update();
}

void HandFan::redraw_card(int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= hand().size()) return;
  // The cards to its right lie over it: they are drawn again inside both its places.
  update(outer(widget_rect(position, false)).united(outer(widget_rect(position, true))));
}

std::optional<double> HandFan::avatar_left() const {
  const QWidget* avatar = TableParts::widgets(*root_).player_img[0];
  if (avatar == nullptr || !avatar->isVisibleTo(root_) || avatar->width() <= 0) return std::nullopt;
  // A small gap, so the last card's edge does not touch the picture.
  return avatar->mapTo(root_, QPoint(0, 0)).x() - widgetry::dp(4);
}

QSize HandFan::room() const { return parentWidget() != nullptr ? parentWidget()->size() : size(); }

void HandFan::relayout() {
  const QSize window = room();
  geometry_ =
      hand_geometry(static_cast<int>(hand().size()),
                    {static_cast<double>(window.width()), static_cast<double>(window.height())},
                    table_sizes(), TableParts::is_mobile(*root_), raise_now(), avatar_left());
  // The fan covers its cards' places only: a new hand repaints that band of the table beneath,
  // not the whole table.
  QRect band;
  for (int i = 0; i < geometry_.count; ++i)
    band |= outer(root_rect(i, false).united(root_rect(i, true)));
  if (band != geometry()) setGeometry(band);
  update_mask();
  // The pictures at a new card size are scaled now, in the background, not at their first frame.
  root_->card_pictures().prepare_layout(table_card_boxes(table_sizes()));
}

QRectF HandFan::widget_rect(int position) const {
  return widget_rect(position, is_raised(position));
}

QRectF HandFan::root_rect(int position, bool raised) const {
  const QRectF up = geometry_.card_rect(position, raised);
  return QRectF(up.x(), room().height() - up.y() - up.height(), up.width(), up.height());
}

QRectF HandFan::widget_rect(int position, bool raised) const {
  return root_rect(position, raised).translated(-QPointF(pos()));
}

QPointF HandFan::window_point(QPointF in_widget) const {
  const QPointF in_root = in_widget + QPointF(pos());
  return {in_root.x(), room().height() - in_root.y()};
}

void HandFan::update_mask() {
  // Every card's place both lowered and raised: a raise leaves the mask as it is, since a new
  // mask repaints all that lies beneath the fan outside it.
  QRegion region;
  for (int i = 0; i < static_cast<int>(hand().size()); ++i)
    region += outer(widget_rect(i, false).united(widget_rect(i, true)));
  // An empty mask would show the whole widget: a hand of no cards takes no taps at all.
  if (region.isEmpty()) region = QRegion(-2, -2, 1, 1);
  if (region != mask()) setMask(region);
}

void HandFan::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.setClipRegion(e->region());
  CardPictures& pictures = root_->card_pictures();
  const int count = static_cast<int>(hand().size());
  std::vector<QRect> places;
  places.reserve(hand().size());
  for (int i = 0; i < count; ++i) places.push_back(outer(widget_rect(i)));
  // A picture of its own size is copied whole, the cheapest; a stand-in, scaled as it is drawn,
  // only where no card above it hides it.
  std::vector<QRegion> parts;
  for (int i = 0; i < count; ++i) {
    const QRectF r = widget_rect(i);
    if (!e->region().intersects(outer(r))) continue;
    const auto drawn =
        pictures.face(hand()[static_cast<std::size_t>(i)], r, widgetry::FitMode::fill, this);
    if (drawn.pixmap == nullptr) {
      p.fillRect(r, Qt::white);
      continue;
    }
    if (!drawn.stand_in) {
      draw_picture(p, drawn);
      continue;
    }
    if (parts.empty()) parts = shown_parts(places);
    const QRegion shown = parts[static_cast<std::size_t>(i)].intersected(e->region());
    if (shown.isEmpty()) continue;
    p.setClipRegion(shown);
    draw_picture(p, drawn);
    p.setClipRegion(e->region());
  }
}

void HandFan::mousePressEvent(QMouseEvent* e) {
  const auto hit = hand_card_at(geometry_, raised(), window_point(e->position()));
  pressed_ = hit ? *hit : -1;
  e->accept();
}

void HandFan::mouseReleaseEvent(QMouseEvent* e) {
  const auto hit = hand_card_at(geometry_, raised(), window_point(e->position()));
  const int position = pressed_;
  pressed_ = -1;
  e->accept();
  if (!hit || *hit != position) return;
  const auto i = static_cast<std::size_t>(position);
  const double now = uiclock::now_seconds();
  if (i >= last_tap_.size() || now - last_tap_[i] < TAP_DEBOUNCE) return;
  last_tap_[i] = now;
  root_->toggle_card_selection(position);
}

}  // namespace tarnwick::table
