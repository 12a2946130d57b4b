/*
 * Paints both jokers with one drawing: colors_for picks the palette, and the same shapes are
 * filled from it. joker_face starts from a blank card, clips to its inside, and lets draw_jester
 * paint the figure before draw_joker_index puts the letters at both ends. The figure is built from
 * back to front, as rays, glow, ruff, hat, bells and face, so that later parts cover the joins of
 * earlier ones.
 */
#include <assets/generator/card_faces.h>
#include <assets/generator/fonts.h>

#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

// The big joker is in full colour, the small one in black and greys.
struct JokerColors {
  QColor ink;
  // Left, middle and right flap of the hat; the first also colours the nose, the second the stars
  // and, lightened, the bells.
  std::array<QColor, 3> hat;
  QColor collar;
  QColor face;
  QColor rays;
  QColor letters;
};

JokerColors colors_for(Joker joker) {
  if (joker == Joker::big) {
    return {QColor(0x3a, 0x1c, 0x10),
            {QColor(0xd6, 0x1a, 0x2c), QColor(0xf2, 0xb8, 0x12), QColor(0x1e, 0x62, 0xc8)},
            QColor(0x2e, 0x9a, 0x48),
            QColor(0xf8, 0xd8, 0xb4),
            QColor(0xf6, 0xd9, 0x7a),
            QColor(0xc8, 0x10, 0x2e)};
  }
  return {QColor(0x1b, 0x1b, 0x22),
          {QColor(0x2a, 0x2a, 0x30), QColor(0x8a, 0x8a, 0x92), QColor(0x4a, 0x4a, 0x52)},
          QColor(0x6a, 0x6a, 0x72),
          QColor(0xf2, 0xf2, 0xf2),
          QColor(0xe2, 0xe2, 0xe6),
          QColor(0x1b, 0x1b, 0x22)};
}

// A star over "JOKER" down the index strip: a joker reads as one in a hand, and its top is
// not taken for a jack's "J" where only the top of the card shows.
void draw_joker_index(QPainter& p, const JokerColors& c) {
  draw_twice_turned(p, [&] {
    p.fillPath(star_path(QPointF(STRIP_WIDTH * 0.5, 34), 24), c.letters);
    const QString letters = QStringLiteral("JOKER");
    const double height = 34;
    for (int i = 0; i < letters.size(); ++i) {
      // Letters stand 40 apart: the J is centred at y = 85 and the R at 245, so the column ends at
      // 262.
      const QPointF center(STRIP_WIDTH * 0.5, 68 + height / 2 + i * (height + 6));
      p.fillPath(fitted_text(letters.mid(i, 1), serif_font(), center, height, STRIP_WIDTH - 30),
                 c.letters);
    }
  });
}

void draw_jester(QPainter& p, const JokerColors& c) {
  const QPointF center(CARD_WIDTH * 0.56, CARD_HEIGHT * 0.5);
  const double r = CARD_WIDTH * 0.24;
  // A burst of rays behind the figure.
  for (int i = 0; i < 24; ++i) {
    // Each ray fills 7 of its 15 degrees, leaving a gap of 8.
    const double a0 = (i * 15.0) * std::numbers::pi / 180.0;
    const double a1 = (i * 15.0 + 7.0) * std::numbers::pi / 180.0;
    QPainterPath ray;
    ray.moveTo(center);
    ray.lineTo(center.x() + 2.2 * r * std::cos(a0), center.y() + 2.2 * r * std::sin(a0));
    ray.lineTo(center.x() + 2.2 * r * std::cos(a1), center.y() + 2.2 * r * std::sin(a1));
    ray.closeSubpath();
    p.fillPath(ray, c.rays);
  }
  QRadialGradient glow(center, 2.2 * r);
  // Clear out to 0.4 of the radius, then fading to the paper's own colour, so the rays dissolve
  // towards their ends. Past the radius the fill is opaque and covers what was drawn there before.
  glow.setColorAt(0.4, QColor(255, 255, 255, 0));
  glow.setColorAt(1.0, QColor(255, 254, 250, 255));
  p.fillRect(QRectF(center.x() - 2.3 * r, center.y() - 2.3 * r, 4.6 * r, 4.6 * r), glow);

  const QPointF face(center.x(), center.y() + r * 0.25);
  const double fr = r * 0.62;
  // The ruff collar: a zigzag ring under the face.
  QPainterPath ruff;
  for (int i = 0; i <= 16; ++i) {
    // The angle runs from 9 to 171 degrees with y growing downwards, so only the lower side of the
    // ring is traced. Even points lie on the outer radius, odd ones on the inner, and both ends
    // are outer points.
    const double a = std::numbers::pi * (0.05 + 0.9 * i / 16.0);
    const double rr = (i % 2 == 0) ? fr * 1.65 : fr * 1.2;
    const QPointF point(face.x() + rr * std::cos(a),
                        face.y() + fr * 0.55 + rr * 0.55 * std::sin(a));
    if (i == 0) {
      ruff.moveTo(point);
    } else {
      ruff.lineTo(point);
    }
  }
  ruff.closeSubpath();
  p.setPen(QPen(c.ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(c.collar);
  p.drawPath(ruff);
  // Three-pointed hat, each point with a bell.
  const std::array<QPointF, 3> tips = {QPointF(face.x() - fr * 1.9, face.y() - fr * 1.2),
                                       QPointF(face.x(), face.y() - fr * 2.45),
                                       QPointF(face.x() + fr * 1.9, face.y() - fr * 1.2)};
  for (int i = 0; i < 3; ++i) {
    QPainterPath flap;
    // Shifts the flap's foot by -0.62, 0 or 0.62 of fr. Each foot is one fr wide, so neighbours
    // overlap by 0.38 fr and the later flap lies on top.
    const double dx = (i - 1) * fr * 0.62;
    flap.moveTo(face.x() + dx - fr * 0.5, face.y() - fr * 0.55);
    flap.quadTo(QPointF(face.x() + dx * 2.2, face.y() - fr * 1.6),
                tips[static_cast<std::size_t>(i)]);
    flap.quadTo(face.x() + dx * 1.2, face.y() - fr * 1.1, face.x() + dx + fr * 0.5,
                face.y() - fr * 0.55);
    flap.closeSubpath();
    p.setBrush(c.hat[static_cast<std::size_t>(i)]);
    p.drawPath(flap);
  }
  p.setBrush(c.hat[1].lighter(150));
  // With its outline the left bell ends near x = 95, just right of the index strip, which is 90
  // wide.
  for (const QPointF& tip : tips) p.drawEllipse(tip, fr * 0.2, fr * 0.2);
  // The face with a broad grin.
  p.setBrush(c.face);
  p.drawEllipse(face, fr, fr * 1.05);
  p.setPen(Qt::NoPen);
  p.setBrush(c.ink);
  for (double side : {-1.0, 1.0}) {
    p.drawEllipse(QPointF(face.x() + side * fr * 0.38, face.y() - fr * 0.15), fr * 0.1, fr * 0.14);
  }
  p.setBrush(c.hat[0]);
  p.drawEllipse(QPointF(face.x(), face.y() + fr * 0.12), fr * 0.14, fr * 0.13);
  QPainterPath grin;
  grin.moveTo(face.x() - fr * 0.55, face.y() + fr * 0.38);
  grin.quadTo(face.x(), face.y() + fr * 0.95, face.x() + fr * 0.55, face.y() + fr * 0.38);
  grin.quadTo(face.x(), face.y() + fr * 0.6, face.x() - fr * 0.55, face.y() + fr * 0.38);
  p.setBrush(c.ink);
  p.drawPath(grin);
  // Stars about the figure.
  for (const QPointF& at : {QPointF(CARD_WIDTH * 0.3, CARD_HEIGHT * 0.3),
                            QPointF(CARD_WIDTH * 0.82, CARD_HEIGHT * 0.72),
                            QPointF(CARD_WIDTH * 0.3, CARD_HEIGHT * 0.74)}) {
    p.fillPath(star_path(at, 16), c.hat[1]);
  }
}

}  // namespace

QImage joker_face(Joker joker) {
  QImage image = blank_card(QColor(0xff, 0xfe, 0xfa));
  QPainter painter(&image);
  prepare_painter(painter);
  const JokerColors colors = colors_for(joker);
  QPainterPath card;
  card.addRoundedRect(QRectF(4, 4, CARD_WIDTH - 8, CARD_HEIGHT - 8), 24, 24);
  // The rays would reach x = 424 on a card 390 wide; the clip holds them, and the glow's square,
  // inside the blank card's border.
  painter.setClipPath(card);
  draw_jester(painter, colors);
  // The index must come after the figure, whose glow would otherwise paint over the letters.
  draw_joker_index(painter, colors);
  return image;
}

}  // namespace assetgen
