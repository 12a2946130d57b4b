// Vector shapes the pictures are built from: the four suit signs, stars, and text turned into
// outlines fitted to a box, so every picture scales without depending on font metrics.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace assetgen {

enum class Suit { spade, heart, club, diamond };

inline bool is_red(Suit suit) { return suit == Suit::heart || suit == Suit::diamond; }

// The suit sign filling the box (its aspect kept, centred).
QPainterPath suit_path(Suit suit, const QRectF& box);

// A five-pointed star centred at `center`; `inner` is the inner radius as a share of `radius`.
QPainterPath star_path(QPointF center, double radius, double inner = 0.45, double turn_deg = 0);

// The outline of `text` in `font`, scaled so its ink is `height` tall (width follows, at most
// `max_width`, beyond which it is narrowed) and centred on `center`.
QPainterPath fitted_text(const QString& text, const QFont& font, QPointF center, double height,
                         double max_width);

// The path scaled and moved so its bounding box is centred in `box` with the aspect kept.
QPainterPath fit_into(const QPainterPath& path, const QRectF& box);

// Suit colours: a clear red and a near black, told apart at a glance.
QColor suit_color(Suit suit);

}  // namespace assetgen
