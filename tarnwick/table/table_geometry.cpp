/*
 * Works out card rectangles and flight points from the sizes passed in, and stores nothing.
 * hand_geometry() builds the fan once, and hand_card_at() tests taps against the same card_rect()
 * rectangles. As y grows upwards, a QRectF's top() is here the lower edge of the card and bottom()
 * the upper one.
 */
#include <tarnwick/table/table_geometry.h>
#include <tarnwick/table/table_sizes.h>

#include <algorithm>

namespace tarnwick::table {

namespace {
constexpr double S = CARD_DISPLAY_SCALE;
// The overshoot of the back transitions.
constexpr double BACK = 1.70158;
}  // namespace

// Cards overlap, so only one counts with its full width: 5 cards 100 wide at a step of 30 take
// 220.
double HandGeometry::total_width() const {
  return count > 0 ? card.width() + (count - 1) * step : 0;
}

QRectF HandGeometry::card_rect(int index, bool raised) const {
  return QRectF(x0 + index * step, y0 + (raised ? raise : 0.0), card.width(), card.height());
}

HandGeometry hand_geometry(int count, WindowSize window, const shell::TableSizes& sizes,
                           bool is_mobile, double raise, std::optional<double> right_end) {
  HandGeometry g;
  g.count = std::max(count, 0);
  g.card = QSizeF(sizes.card_width, sizes.card_height);
  g.step = sizes.overlap_step_width;
  g.raise = raise;
  // total_width() reads count, card and step, so these must be set before this line.
  g.x0 = (window.width - g.total_width()) * 0.5;
  // In a window 1000 wide, a hand of 600 starts at 200 and ends at 800; with right_end 700 it
  // moves to 100. A hand of 800 would need -100 and stops at 0. The outer min never moves a hand
  // right, so one wider than the window keeps its negative start.
  if (right_end && g.x0 + g.total_width() > *right_end)
    g.x0 = std::min(g.x0, std::max(0.0, *right_end - g.total_width()));
  g.y0 = is_mobile ? 0.0 : 0.01 * window.height;
  return g;
}

std::optional<int> hand_card_at(const HandGeometry& hand, const std::vector<bool>& raised,
                                QPointF point) {
  // Runs from the right because each card lies over the one before it. The strip below a raised
  // card can therefore hit its left neighbour.
  for (int i = hand.count - 1; i >= 0; --i) {
    // `raised` may be shorter than the hand; cards past its end count as lying down.
    const bool up =
        static_cast<std::size_t>(i) < raised.size() && raised[static_cast<std::size_t>(i)];
    const QRectF r = hand.card_rect(i, up);
    if (point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() &&
        point.y() < r.bottom())
      return i;
  }
  return std::nullopt;
}

std::vector<QRectF> bottom_rects(int mode, int count, WindowSize window,
                                 const shell::TableSizes& sizes, bool is_mobile) {
  std::vector<QRectF> out;
  // The card size is scaled by S twice, the steps between cards once.
  const QSizeF card(sizes.card_width * S * S, sizes.card_height * S * S);
  const double y = 0.5 * window.height + sizes.card_height * (1 - S) +
                   (is_mobile ? -0.5 : 1.0) * sizes.overlap_step_height * S;
  if (mode == 1) {
    out.emplace_back(QPointF(0.44 * window.width, y), card);
  } else if (mode == 2 && count > 0) {
    const double step = sizes.overlap_step_width * S;
    const double total = card.width() + (count - 1) * step;
    // The factor 0.48 puts the row slightly left of centre: 500 wide in a window of 1000 starts at
    // 240, not 250.
    const double x0 = (window.width - total) * 0.48;
    for (int i = 0; i < count; ++i) out.emplace_back(QPointF(x0 + i * step, y), card);
  }
  return out;
}

std::vector<QRectF> trick_rects(int seat, int count, QSizeF card, const TrickFrame& frame,
                                const shell::TableSizes& sizes) {
  std::vector<QRectF> out;
  if (seat < 0 || seat > 3 || count <= 0) return out;
  const double W = frame.window.width;
  const double H = frame.window.height;
  const double sw = sizes.overlap_step_width * S;
  const double sh = sizes.overlap_step_height * S;
  // The row is centred, then moved left by half a card: 3 cards 80 wide at a step of 20 in a
  // window of 1000 start at 440 - 40 = 400.
  const double row_x = 0.5 * (W - ((count - 1) * sw + card.width())) - 0.5 * card.width();
  // The place of a column's first and highest card; the later ones step down from it by `sh`.
  const double column_y = 0.5 * (H + (count - 1) * sh + card.height()) - 0.03 * H;
  for (int i = 0; i < count; ++i) {
    double x = 0;
    double y = 0;
    switch (seat) {
      case 0:
        x = row_x + i * sw;
        y = 0.5 * H - card.height() * S;
        break;
      case 1:
        x = 0.5 * (W + frame.bottom_card_box_width);
        y = column_y - i * sh;
        break;
      case 2:
        x = row_x + i * sw;
        y = H - frame.top_bar_height - frame.player2_trick_box_height - 0.5 * sh;
        break;
      // Seat 3: other values were turned away at the top.
      default:
        x = 0.4 * (W - frame.bottom_card_box_width) - card.width() * S;
        y = column_y - i * sh;
        break;
    }
    out.emplace_back(QPointF(x, y), card);
  }
  return out;
}

QPointF deck_point(WindowSize window, QSizeF back) {
  return {window.width * 0.5 - back.width(), window.height * 0.5 + back.height() * 0.5};
}

std::optional<QPointF> seat_point(int seat, QSizeF back, const FlightFrame& frame) {
  const double dx = back.width() * S;
  const double dy = back.height() * S;
  // Seat 0 shares the deck's x, so its flight is vertical. The other seats use avatar[seat - 1].
  switch (seat) {
    case 0:
      return QPointF(deck_point(frame.window, back).x(), frame.bottom_bar_height);
    case 1:
      return QPointF(frame.avatar[0].x() - dx, frame.avatar[0].y() + dy);
    case 2:
      return QPointF(frame.avatar[1].x() + dx, frame.avatar[1].y() - dy);
    case 3:
      return QPointF(frame.avatar[2].x() + dx, frame.avatar[2].y() + dy);
    default:
      return std::nullopt;
  }
}

double eased(game::Transition t, double progress) {
  const double p = std::clamp(progress, 0.0, 1.0);
  switch (t) {
    case game::Transition::in_back:
      return p * p * ((BACK + 1) * p - BACK);
    case game::Transition::out_back: {
      const double q = p - 1.0;
      return q * q * ((BACK + 1) * q + BACK) + 1.0;
    }
    case game::Transition::linear:
      break;
  }
  return p;
}

}  // namespace tarnwick::table
