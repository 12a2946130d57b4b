/*
 * Makes outlines as painter paths in whatever coordinates suit them, then maps them to the wanted
 * place and size. The suit signs go through fit_into, which measures the real bounding box, so
 * their drawing units do not affect the result. Text is measured in the same way but may be
 * squeezed in width alone. Nothing is painted here; callers receive paths and colours.
 */
#include <assets/generator/shapes.h>

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

// Each sign is drawn in a unit box with y down, then fitted.
QPainterPath unit_heart() {
  // The outline starts at the notch, runs down the left side to the tip and returns up the right.
  // The right side mirrors the left about x = 0.5, so a control point at 0.36 has its twin at 0.64
  // and both must move together.
  QPainterPath p;
  p.moveTo(0.5, 0.24);
  p.cubicTo(0.47, 0.06, 0.02, 0.02, 0.02, 0.33);
  p.cubicTo(0.02, 0.6, 0.36, 0.74, 0.5, 0.97);
  p.cubicTo(0.64, 0.74, 0.98, 0.6, 0.98, 0.33);
  p.cubicTo(0.98, 0.02, 0.53, 0.06, 0.5, 0.24);
  p.closeSubpath();
  return p;
}

QPainterPath unit_spade() {
  QPainterPath p;
  p.moveTo(0.5, 0.02);
  p.cubicTo(0.62, 0.2, 0.98, 0.36, 0.98, 0.6);
  p.cubicTo(0.98, 0.82, 0.68, 0.86, 0.545, 0.7);
  p.cubicTo(0.56, 0.84, 0.62, 0.93, 0.72, 0.98);
  p.lineTo(0.28, 0.98);
  p.cubicTo(0.38, 0.93, 0.44, 0.84, 0.455, 0.7);
  p.cubicTo(0.32, 0.86, 0.02, 0.82, 0.02, 0.6);
  p.cubicTo(0.02, 0.36, 0.38, 0.2, 0.5, 0.02);
  p.closeSubpath();
  return p;
}

// Drawn in a box of 100 so the boolean union flattens its curves finely enough.
QPainterPath unit_club() {
  QPainterPath p;
  // The circles overlap, and the default odd-even rule would leave holes where two of them cross.
  p.setFillRule(Qt::WindingFill);
  const double r = 22.5;
  p.addEllipse(QPointF(50, 25), r, r);
  p.addEllipse(QPointF(25.5, 60), r, r);
  p.addEllipse(QPointF(74.5, 60), r, r);
  p.addEllipse(QPointF(50, 52), 12, 12);
  QPainterPath stem;
  stem.moveTo(46, 50);
  stem.cubicTo(46, 78, 40, 92, 28, 98);
  stem.lineTo(72, 98);
  stem.cubicTo(60, 92, 54, 78, 54, 50);
  stem.closeSubpath();
  return p.united(stem);
}

QPainterPath unit_diamond() {
  QPainterPath p;
  p.moveTo(0.5, 0.0);
  // The control point lies slightly inside the straight edge, whose midpoint is (0.7, 0.25), so
  // the sides curve inwards.
  p.quadTo(0.66, 0.28, 0.9, 0.5);
  p.quadTo(0.66, 0.72, 0.5, 1.0);
  p.quadTo(0.34, 0.72, 0.1, 0.5);
  p.quadTo(0.34, 0.28, 0.5, 0.0);
  p.closeSubpath();
  return p;
}

}  // namespace

QPainterPath fit_into(const QPainterPath& path, const QRectF& box) {
  const QRectF bounds = path.boundingRect();
  // A path without width or height is returned as it is, which avoids dividing by zero.
  if (bounds.isEmpty()) return path;
  const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
  // QTransform applies the last call first: the path's centre moves to the origin, is scaled
  // there, and then moves to the centre of the box.
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  t.scale(scale, scale);
  t.translate(-bounds.center().x(), -bounds.center().y());
  return t.map(path);
}

QPainterPath suit_path(Suit suit, const QRectF& box) {
  switch (suit) {
    case Suit::spade:
      return fit_into(unit_spade(), box);
    case Suit::heart:
      return fit_into(unit_heart(), box);
    case Suit::club:
      return fit_into(unit_club(), box);
    case Suit::diamond:
      return fit_into(unit_diamond(), box);
  }
  // Reached only for a value outside the four enumerators.
  return {};
}

QPainterPath star_path(QPointF center, double radius, double inner, double turn_deg) {
  QPainterPath p;
  for (int i = 0; i < 10; ++i) {
    // Even points lie on the outer radius and odd ones on the inner. Starting at -90 degrees puts
    // the first point at the top, since y grows downwards; point 1 follows at -54 degrees.
    const double r = (i % 2 == 0) ? radius : radius * inner;
    const double a = (-90.0 + turn_deg + i * 36.0) * std::numbers::pi / 180.0;
    const QPointF point(center.x() + r * std::cos(a), center.y() + r * std::sin(a));
    if (i == 0) {
      p.moveTo(point);
    } else {
      p.lineTo(point);
    }
  }
  p.closeSubpath();
  return p;
}

QPainterPath fitted_text(const QString& text, const QFont& font, QPointF center, double height,
                         double max_width) {
  QPainterPath raw;
  raw.addText(0, 0, font, text);
  const QRectF bounds = raw.boundingRect();
  if (bounds.isEmpty()) return raw;
  // Height is always met and only width gives way. Ink 100 wide and 20 high, with height 40 and
  // max_width 150, gets sy = 2 but sx = 1.5.
  const double sy = height / bounds.height();
  const double sx = std::min(sy, max_width / bounds.width());
  QTransform t;
  t.translate(center.x(), center.y());
  t.scale(sx, sy);
  t.translate(-bounds.center().x(), -bounds.center().y());
  return t.map(raw);
}

QColor suit_color(Suit suit) {
  return is_red(suit) ? QColor(0xc8, 0x10, 0x2e) : QColor(0x1b, 0x1b, 0x22);
}

}  // namespace assetgen
