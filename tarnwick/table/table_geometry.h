// Where the table's cards lie, in window coordinates with y upwards from the lower-left corner
// (the coordinates every position of the table is stated in): the hand's fan and what a tap
// hits, the bottom pile, the trick boxes' cards, the flight points of a card back, and the
// easing of a flight. Pure arithmetic: the widgets convert to their own coordinates.
#pragma once

#include <tarnwick/game/table_view.h>
#include <tarnwick/shell/window_resize.h>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace tarnwick::table {

struct WindowSize {
  double width = 0;
  double height = 0;
};

// The hand: `count` cards of the card size from left to right, each `step` right of the one
// before, a raised card `raise` higher.
struct HandGeometry {
  double x0 = 0;
  double y0 = 0;
  double step = 0;
  double raise = 0;
  QSizeF card;
  int count = 0;

  double total_width() const;
  QRectF card_rect(int index, bool raised) const;
};

// Centred in the window; on a phone on its lower edge, elsewhere 1 % of the height above it.
// `raise` is the selected card's lift in pixels. A hand that would reach `right_end` (the
// user's avatar) moves left as far as it must, up to the window's left edge.
HandGeometry hand_geometry(int count, WindowSize window, const shell::TableSizes& sizes,
                           bool is_mobile, double raise,
                           std::optional<double> right_end = std::nullopt);

// The card a tap at `point` hits: the topmost (the one further right) whose picture holds the
// point, a raised card by its raised picture. None for a tap beside every card.
std::optional<int> hand_card_at(const HandGeometry& hand, const std::vector<bool>& raised,
                                QPointF point);

// The bottom pile: mode 1 one card back, mode 2 the `count` faces in a row; no rectangle for
// any other mode or an empty bottom.
std::vector<QRectF> bottom_rects(int mode, int count, WindowSize window,
                                 const shell::TableSizes& sizes, bool is_mobile);

// What the trick boxes' layout reads of the table's widgets.
struct TrickFrame {
  WindowSize window;
  double bottom_card_box_width = 0;
  double top_bar_height = 0;
  double player2_trick_box_height = 0;
};

// The pictures of `count` cards of seat `seat` (0 to 3), each the size `card` (the display size
// the caller fixed); a row for seats 0 and 2, a column for 1 and 3. Empty for another seat.
std::vector<QRectF> trick_rects(int seat, int count, QSizeF card, const TrickFrame& frame,
                                const shell::TableSizes& sizes);

// A flying card back's start and end: the deck, and each seat's point beside its avatar.
struct FlightFrame {
  WindowSize window;
  double bottom_bar_height = 0;
  // The lower-left corners of the avatars of seats 1, 2 and 3.
  QPointF avatar[3];
};

QPointF deck_point(WindowSize window, QSizeF back);
// None for a seat other than 0 to 3.
std::optional<QPointF> seat_point(int seat, QSizeF back, const FlightFrame& frame);

// The share of the way covered after `progress` (0 to 1) of a flight's time.
double eased(game::Transition t, double progress);

}  // namespace tarnwick::table
