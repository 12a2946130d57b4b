// The user's hand drawn as one fan over the table: every card painted in one pass from the
// scaled card pictures, a selected card standing raised, as the root's model has them. The
// widget covers the cards' places, lowered and raised, and only they take taps; a tap on a card
// goes to its table root, debounced per card.
#pragma once

#include <tarnwick/table/table_geometry.h>

#include <rulewright/rules/card.h>

#include <QWidget>

#include <optional>
#include <vector>

namespace tarnwick::table {

class GameScreen;

class HandFan : public QWidget {
  // No Q_OBJECT: Qt's meta-object compiler cannot read the rules' headers.

 public:
  // A second tap of the same card within this time is dropped.
  static constexpr double TAP_DEBOUNCE = 0.15;

  explicit HandFan(GameScreen* root);

  // Draws the root's hand as its model has it, raised cards raised; `new_hand` when the hand's
  // cards changed (a tap's debounce starts over).
  void show_hand(bool new_hand);
  // The card at `position` rose or fell in the model: redraws only what it covered.
  void redraw_card(int position);
  const rulewright::Cards& hand() const;
  const std::vector<bool>& raised() const;
  // The card pictures' places (window coordinates, y upwards) after the latest layout.
  const HandGeometry& geometry_now() const { return geometry_; }
  // Lays the fan out again for the root's size and the table's card size.
  void relayout();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QSize room() const;  // the root's size
  // Where the user's avatar begins, in the root; none before the seat is laid out.
  std::optional<double> avatar_left() const;
  QRectF widget_rect(int position) const;
  bool is_raised(int position) const;
  QRectF root_rect(int position, bool raised) const;
  QRectF widget_rect(int position, bool raised) const;
  // A point of this widget in window coordinates (y upwards), as the geometry has them.
  QPointF window_point(QPointF in_widget) const;
  void update_mask();

  GameScreen* root_;
  HandGeometry geometry_;
  std::vector<double> last_tap_;  // clock time of each position's last accepted tap
  int pressed_ = -1;
};

}  // namespace tarnwick::table
