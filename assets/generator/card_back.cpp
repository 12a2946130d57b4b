/*
 * Paints the card back from the paper up: blank_card supplies paper and outline, then come the
 * blue field, a clipped diamond lattice, a gold border and a medallion whose opaque disc hides the
 * lattice beneath its star and suit signs.
 */
#include <assets/generator/card_faces.h>

#include <QPainterPath>
#include <QPen>

namespace assetgen {

QImage card_back() {
  QImage image = blank_card(QColor(0xfb, 0xfb, 0xfd));
  QPainter p(&image);
  prepare_painter(p);
  const QRectF field(18, 18, CARD_WIDTH - 36, CARD_HEIGHT - 36);
  QPainterPath clip;
  clip.addRoundedRect(field, 16, 16);
  p.fillPath(clip, QColor(0x1d, 0x3f, 0x8c));
  // A lattice of small diamonds over the field.
  p.save();
  p.setClipPath(clip);
  const double step = 30;
  // Rows and columns start one step outside the field, at -12, so the clip cuts through diamonds
  // at the edges instead of leaving bare strips.
  for (double y = field.top() - step; y < field.bottom() + step; y += step) {
    for (double x = field.left() - step; x < field.right() + step; x += step) {
      // Alternate rows move by half a step: the row at y = 18 gives 0 and stays, the one at 48
      // gives 1 and moves by 15. The first row gives -1, which is not 0 either, so it moves too.
      const double shift = (static_cast<int>((y - field.top()) / step) % 2 == 0) ? 0 : step / 2;
      QPainterPath diamond;
      const QPointF c(x + shift, y);
      diamond.moveTo(c.x(), c.y() - step * 0.42);
      diamond.lineTo(c.x() + step * 0.3, c.y());
      diamond.lineTo(c.x(), c.y() + step * 0.42);
      diamond.lineTo(c.x() - step * 0.3, c.y());
      diamond.closeSubpath();
      p.fillPath(diamond, QColor(0x2f, 0x5c, 0xb8));
    }
  }
  p.restore();
  p.setPen(QPen(QColor(0xe0, 0xb0, 0x40), 4));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(field.adjusted(10, 10, -10, -10), 10, 10);
  // The medallion: a gold ring with the four suits about a star.
  const QPointF center = field.center();
  p.setBrush(QColor(0x16, 0x2f, 0x6a));
  p.setPen(QPen(QColor(0xe0, 0xb0, 0x40), 6));
  p.drawEllipse(center, 92, 92);
  p.fillPath(star_path(center, 34), QColor(0xe0, 0xb0, 0x40));
  const struct {
    Suit suit;
    QPointF offset;
  } signs[] = {{Suit::spade, {0, -58}},
               {Suit::heart, {58, 0}},
               {Suit::club, {0, 58}},
               {Suit::diamond, {-58, 0}}};
  for (const auto& sign : signs) {
    const QPointF at = center + sign.offset;
    p.fillPath(suit_path(sign.suit, QRectF(at.x() - 19, at.y() - 19, 38, 38)),
               is_red(sign.suit) ? QColor(0xf2, 0x5a, 0x6a) : QColor(0xf4, 0xf4, 0xfa));
  }
  return image;
}

}  // namespace assetgen
