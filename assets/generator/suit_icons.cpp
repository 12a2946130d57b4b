/*
 * Draws the suit and joker icons on transparent square images. Both kinds lay down a wide, nearly
 * opaque white stroke first and paint the coloured shape over it, so only the outer part of the
 * stroke remains as a halo. The joker's halo needs the silhouette of the whole hat, so its parts
 * are built twice: once merged for the stroke, then one by one in their own colours.
 */
#include <assets/generator/canvas.h>
#include <assets/generator/pictures.h>

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <array>

namespace assetgen {
namespace {

constexpr int ICON_SIZE = 256;

// A white halo keeps the sign readable on every theme's background.
void fill_with_halo(QPainter& p, const QPainterPath& path, const QColor& color) {
  // The stroke is centred on the outline, so of its 14 pixels the inner 7 are covered by the fill
  // and the outer 7 stay visible.
  p.setPen(QPen(QColor(255, 255, 255, 235), 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.fillPath(path, color);
}

// Point `i` (0 left, 1 middle, 2 right) of a jester's hat standing on `base`.
QPainterPath hat_flap(int i, QPointF base, QPointF tip) {
  QPainterPath flap;
  // dx is -44, 0 or 44 and each foot is 80 wide, so neighbouring flaps overlap by 36 and leave no
  // gap at the base.
  const double dx = (i - 1) * 44.0;
  flap.moveTo(base.x() + dx - 40, base.y());
  flap.quadTo(QPointF(base.x() + dx * 2.0, base.y() - 70), tip);
  flap.quadTo(QPointF(base.x() + dx * 1.1, base.y() - 40), QPointF(base.x() + dx + 40, base.y()));
  flap.closeSubpath();
  return flap;
}

}  // namespace

QImage suit_icon(Suit suit) {
  QImage image = transparent_image(ICON_SIZE, ICON_SIZE);
  QPainter p(&image);
  prepare_painter(p);
  // The margin of 28 leaves a 200 pixel square for the sign and keeps the halo clear of the image
  // edge.
  fill_with_halo(p, suit_path(suit, QRectF(28, 28, ICON_SIZE - 56, ICON_SIZE - 56)),
                 suit_color(suit));
  return image;
}

QImage joker_icon(bool big) {
  QImage image = transparent_image(ICON_SIZE, ICON_SIZE);
  QPainter p(&image);
  prepare_painter(p);
  const std::array<QColor, 3> colors =
      big ? std::array<QColor, 3>{QColor(0xd6, 0x1a, 0x2c), QColor(0xf2, 0xb8, 0x12),
                                  QColor(0x1e, 0x62, 0xc8)}
          : std::array<QColor, 3>{QColor(0x2a, 0x2a, 0x30), QColor(0x8a, 0x8a, 0x92),
                                  QColor(0x4a, 0x4a, 0x52)};
  // A jester's hat of three points, each with a bell, over a band.
  const QPointF base(128, 170);
  // Left, middle, right: the same order as the colours and as the index that hat_flap takes.
  const std::array<QPointF, 3> tips = {QPointF(34, 92), QPointF(128, 36), QPointF(222, 92)};
  QPainterPath outline;
  for (int i = 0; i < 3; ++i) {
    // Merging the parts keeps the white stroke on the outside of the hat instead of around each
    // piece.
    outline = outline.united(hat_flap(i, base, tips[static_cast<std::size_t>(i)]));
  }
  QPainterPath band;
  band.addRoundedRect(QRectF(56, 160, 144, 34), 12, 12);
  outline = outline.united(band);
  for (const QPointF& tip : tips) {
    QPainterPath bell;
    bell.addEllipse(tip, 17, 17);
    outline = outline.united(bell);
  }
  p.setPen(QPen(QColor(255, 255, 255, 235), 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(outline);
  const QColor ink = big ? QColor(0x3a, 0x1c, 0x10) : QColor(0x1b, 0x1b, 0x22);
  p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Painting order sets what hides what: the band covers the feet of the flaps, and the bells
  // cover their tips.
  for (int i = 0; i < 3; ++i) {
    p.setBrush(colors[static_cast<std::size_t>(i)]);
    p.drawPath(hat_flap(i, base, tips[static_cast<std::size_t>(i)]));
  }
  p.setBrush(big ? QColor(0x2e, 0x9a, 0x48) : QColor(0x6a, 0x6a, 0x72));
  // This rectangle, like the bell radius below, must match the one in the outline, or the halo no
  // longer follows the hat.
  p.drawRoundedRect(QRectF(56, 160, 144, 34), 12, 12);
  p.setBrush(big ? QColor(0xff, 0xe0, 0x6a) : QColor(0xd8, 0xd8, 0xdc));
  for (const QPointF& tip : tips) p.drawEllipse(tip, 17, 17);
  // The star's top point is at 222 - 26 = 196, just below the band, which ends at 194. It is not
  // part of the outline and so has no halo.
  p.fillPath(star_path(QPointF(128, 222), 26), big ? QColor(0xc8, 0x10, 0x2e) : ink);
  return image;
}

QImage empty_picture() { return transparent_image(64, 64); }

}  // namespace assetgen
