// The layer over the whole table on which the cards outside the hand are drawn: the bottom pile,
// the cards of the four trick boxes and the card backs in flight. Qt clips a widget to its
// parent, so these cards, placed by window coordinates wherever their boxes lie, are painted
// here. Taps pass through it. A flight moves at every frame of the GUI clock (60 a second) and
// its card back is gone once it has landed.
#pragma once

#include <tarnwick/game/table_view.h>

#include <rulewright/rules/card.h>
#include <uiclock/schedule_once.h>

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

namespace tarnwick::table {

class CardPictures;

class CardLayer : public QWidget {
  // No Q_OBJECT: Qt's meta-object compiler cannot read the rules' headers.

 public:
  static constexpr double FRAME_SECONDS = 1.0 / 60.0;

  // A card picture in window coordinates (y upwards).
  struct Placed {
    rulewright::Card card;
    QRectF rect;
    bool face_up = true;
  };
  struct Flight {
    QPointF from;
    QPointF to;
    QSizeF size;
    double start = 0;
    double duration = 0;
    game::Transition transition = game::Transition::linear;
    // Where it was drawn last (its lower-left corner), moved on at each frame.
    QPointF at;
  };

  // Draws from `pictures`, which must outlive its use.
  CardLayer(QWidget* root, CardPictures& pictures);
  void set_pictures(CardPictures& pictures) { pictures_ = &pictures; }

  void set_bottom(std::vector<Placed> cards);
  const std::vector<Placed>& bottom() const { return bottom_; }
  // Seat 0 to 3; an empty list empties the box.
  void set_trick(int seat, std::vector<Placed> cards);
  const std::vector<Placed>& trick(int seat) const;
  void clear_tricks();

  void start_flight(Flight flight);
  std::size_t flights_in_air() const { return flights_.size(); }
  const std::vector<Flight>& flights() const { return flights_; }
  // Where a flight's card back is at `now` (window coordinates, lower-left corner).
  static QPointF position_at(const Flight& flight, double now);
  // Removes every card back in flight at once.
  void land_all();
  // Follows the root's size.
  void relayout();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QRectF widget_rect(const QRectF& up) const;
  QRect dirty_rect(const Flight& f) const;
  void update_rects(const std::vector<Placed>& cards);
  void tick();

  std::vector<Placed> bottom_;
  std::array<std::vector<Placed>, 4> tricks_;
  std::vector<Flight> flights_;
  uiclock::ScheduledCall next_frame_;
  CardPictures* pictures_;
};

}  // namespace tarnwick::table
