/*
 * Keeps the placed cards and the running flights, and asks for repaints only where they change.
 * paintEvent draws the bottom, then the tricks, then the flights, so a flying card lies above the
 * rest. One delayed call moves all flights: start_flight schedules it if none is pending, and tick
 * renews it until no flight is left.
 */
#include <tarnwick/table/card_layer.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/table_geometry.h>

#include <QPaintEvent>
#include <QPainter>

namespace tarnwick::table {

CardLayer::CardLayer(QWidget* root, CardPictures& pictures) : QWidget(root), pictures_(&pictures) {
  setObjectName(QStringLiteral("card_layer"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TranslucentBackground);
}

// Turns y round for Qt: in a layer 800 high, a card at y 100 with height 150 gets its top at 800 -
// 100 - 150 = 550.
QRectF CardLayer::widget_rect(const QRectF& up) const {
  return QRectF(up.x(), height() - up.y() - up.height(), up.width(), up.height());
}

void CardLayer::update_rects(const std::vector<Placed>& cards) {
  for (const Placed& c : cards) update(widget_rect(c.rect).toAlignedRect());
}

void CardLayer::set_bottom(std::vector<Placed> cards) {
  // The old places must be marked while bottom_ still holds them, or a removed card would stay on
  // the screen.
  update_rects(bottom_);
  bottom_ = std::move(cards);
  update_rects(bottom_);
}

void CardLayer::set_trick(int seat, std::vector<Placed> cards) {
  if (seat < 0 || seat > 3) return;
  auto& box = tricks_[static_cast<std::size_t>(seat)];
  update_rects(box);
  box = std::move(cards);
  update_rects(box);
}

const std::vector<CardLayer::Placed>& CardLayer::trick(int seat) const {
  // The method returns a reference, so the empty list for a seat out of range has to outlive the
  // call.
  static const std::vector<Placed> none;
  return seat >= 0 && seat <= 3 ? tricks_[static_cast<std::size_t>(seat)] : none;
}

void CardLayer::clear_tricks() {
  for (int seat = 0; seat < 4; ++seat) set_trick(seat, {});
}

QPointF CardLayer::position_at(const Flight& f, double now) {
  // A flight without duration counts as finished, which also avoids dividing by zero.
  const double progress = f.duration > 0 ? (now - f.start) / f.duration : 1.0;
  const double share = eased(f.transition, progress);
  return f.from + (f.to - f.from) * share;
}

QRect CardLayer::dirty_rect(const Flight& f) const {
  return widget_rect(QRectF(f.at, f.size)).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void CardLayer::start_flight(Flight flight) {
  flight.at = flight.from;
  flights_.push_back(flight);
  // A pending call already moves every flight; a second one would make tick run twice a frame.
  if (!next_frame_.pending())
    next_frame_ = uiclock::schedule_once_for(
        this, [this] { tick(); }, FRAME_SECONDS);
  update(dirty_rect(flight));
}

void CardLayer::land_all() {
  for (const Flight& f : flights_) update(dirty_rect(f));
  flights_.clear();
  next_frame_.cancel();
}

void CardLayer::tick() {
  const double now = uiclock::now_seconds();
  std::vector<Flight> flying;
  for (Flight f : flights_) {
    // f.at is still the last drawn place here, so this clears the old picture; the update after
    // the move asks for the new one.
    update(dirty_rect(f));
    if (now - f.start >= f.duration) continue;  // landed: its card back is gone
    // The place follows from the time passed, not from a count of frames, so a late frame skips
    // ahead and the flight still ends on time.
    f.at = position_at(f, now);
    update(dirty_rect(f));
    flying.push_back(f);
  }
  flights_ = std::move(flying);
  if (!flights_.empty())
    next_frame_ = uiclock::schedule_once_for(
        this, [this] { tick(); }, FRAME_SECONDS);
}

void CardLayer::relayout() {
  if (parentWidget() != nullptr && geometry() != parentWidget()->rect())
    setGeometry(parentWidget()->rect());
}

void CardLayer::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  CardPictures& pictures = *pictures_;
  const auto draw = [&](const Placed& c) {
    const QRectF r = widget_rect(c.rect);
    // Cards outside the region to repaint are skipped before their picture is looked up.
    if (!e->region().intersects(r.toAlignedRect())) return;
    draw_picture(p, c.face_up ? pictures.face(c.card, r, widgetry::FitMode::contain, this)
                              : pictures.back(r, widgetry::FitMode::contain, this));
  };
  for (const Placed& c : bottom_) draw(c);
  for (const auto& box : tricks_)
    for (const Placed& c : box) draw(c);
  for (const Flight& f : flights_) {
    const QRectF r = widget_rect(QRectF(f.at, f.size));
    if (!e->region().intersects(r.toAlignedRect())) continue;
    draw_picture(p, pictures.back(r, widgetry::FitMode::contain, this));
  }
}

}  // namespace tarnwick::table
