/*
 * Shows a card moving between the deck and a seat as a card back in flight. Both public methods
 * post their work, so sizes and seat places are measured when that work runs, not at the call. fly
 * then hands start, end and duration to the card layer, which does the moving. Positions are
 * lower-left corners with y upwards.
 */
#include <tarnlog/logger.h>
#include <tarnwick/table/card_layer.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/gui_thread.h>
#include <tarnwick/table/table_parts.h>
#include <uiclock/schedule_once.h>
#include <widgetry/widget.h>

namespace tarnwick::table {

namespace {

QSizeF back_size() {
  const shell::TableSizes& s = table_sizes();
  return {s.card_width * CARD_DISPLAY_SCALE, s.card_height * CARD_DISPLAY_SCALE};
}

// The lower-left corner of `w` in the root's coordinates, y upwards.
QPointF lower_left(const GameScreen& root, const QWidget* w) {
  if (w == nullptr || w->parentWidget() == nullptr) return {};
  const QRect box = widgetry::box_geometry_of(w);
  // QRect::bottom() is top + height - 1, one pixel short of the edge wanted here.
  QPoint corner(box.left(), box.top() + box.height());
  if (w->parentWidget() != &root) corner = w->parentWidget()->mapTo(&root, corner);
  // Qt counts y downwards: in a root 800 high, a box with top 100 and height 50 ends at 150, which
  // gives y = 650.
  return {static_cast<double>(corner.x()), static_cast<double>(root.height() - corner.y())};
}

FlightFrame flight_frame(const GameScreen& root) {
  FlightFrame f;
  f.window = TableParts::window(root);
  const TableWidgets& w = TableParts::widgets(root);
  if (w.bottom_bar != nullptr) f.bottom_bar_height = w.bottom_bar->height();
  // Seats 1 to 3 fill entries 0 to 2; seat 0 has no entry here.
  for (int seat = 1; seat <= 3; ++seat)
    f.avatar[seat - 1] = lower_left(root, w.player_img[static_cast<std::size_t>(seat)]);
  return f;
}

void fly(GameScreen& root, QPointF from, QPointF to, double duration, game::Transition t) {
  CardLayer::Flight flight;
  flight.from = from;
  flight.to = to;
  flight.size = back_size();
  flight.start = uiclock::now_seconds();
  flight.duration = duration;
  flight.transition = t;
  TableParts::card_layer(root).start_flight(flight);
  TableParts::keep_layers_on_top(root);
}

}  // namespace

void GameScreen::animate_pickup_bottom(game::PlayerNo player_no, double duration,
                                       game::Transition t_mode) {
  post([this, player_id = player_no.number(), duration, t_mode] {
    const QSizeF back = back_size();
    const auto to = seat_point(player_id, back, flight_frame(*this));
    // With no place to fly to, the flight is left out and only a warning is logged.
    if (!to) {
      TARN_LOG_WARN("No seat {} to deal a card to.", player_id);
      return;
    }
    fly(*this, deck_point(TableParts::window(*this), back), *to, duration, t_mode);
  });
}

void GameScreen::animate_assign_bottom(game::PlayerNo player_no) {
  post([this, player_id = player_no.number()] {
    const QSizeF back = back_size();
    // A seat the table does not have starts at the table's origin.
    const QPointF from = seat_point(player_id, back, flight_frame(*this)).value_or(QPointF());
    // The burial runs the deal's way backwards, from seat to deck, and its duration is fixed here
    // rather than passed in.
    fly(*this, from, deck_point(TableParts::window(*this), back), 2 * shell::DEAL_WAIT_TIME,
        game::Transition::out_back);
  });
}

}  // namespace tarnwick::table
