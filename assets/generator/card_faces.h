// The playing-card pictures: the 52 faces, the two jokers and the back, drawn at six times the
// desktop card size (65 x 100) so they stay sharp on dense screens and on tablets.
#pragma once

#include <assets/generator/canvas.h>
#include <assets/generator/shapes.h>

#include <QImage>
#include <QPainter>
#include <QString>

#include <string_view>

namespace assetgen {

inline constexpr int CARD_WIDTH = 390;
inline constexpr int CARD_HEIGHT = 600;
// In a hand each card leaves 30/130 of its neighbour's width visible, in a column 30/200 of
// its height: the corner index must sit inside both strips.
inline constexpr double STRIP_WIDTH = CARD_WIDTH * 30.0 / 130.0;
inline constexpr double STRIP_HEIGHT = CARD_HEIGHT * 30.0 / 200.0;
// The top-left index (rank over suit) fills the strip's width down to here; the figures of the
// court cards stay right of the strip.
inline constexpr double INDEX_BOTTOM = 174;

enum class Joker { small, big };

// A face for a rank of "2" to "10", "J", "Q", "K" or "A".
QImage card_face(std::string_view rank, Suit suit);
QImage joker_face(Joker joker);
QImage card_back();

// Shared by the face painters: a blank card, rounded and bordered.
QImage blank_card(const QColor& paper);
// Rank and suit at the top-left corner and, turned half round, at the bottom-right.
void draw_corner_index(QPainter& painter, const QString& rank, Suit suit);
// Paints `draw` once, then again turned half round about the card's centre.
template <typename Draw>
void draw_twice_turned(QPainter& painter, Draw draw) {
  draw();
  painter.save();
  painter.translate(CARD_WIDTH, CARD_HEIGHT);
  painter.rotate(180);
  draw();
  painter.restore();
}

}  // namespace assetgen
