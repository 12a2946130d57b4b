// The double-ended figures of the court cards: a king with a crown, beard and sword, a queen
// with a pearl crown, long hair and a flower, a jack with a feathered cap and a spear.
#pragma once

#include <assets/generator/shapes.h>

#include <QPainter>

namespace assetgen {

enum class Court { jack, queen, king };

// Draws the framed figure in the middle of a card face (between the two corner indices).
void draw_court(QPainter& painter, Court court, Suit suit);

}  // namespace assetgen
