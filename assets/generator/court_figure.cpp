/*
 * Paints the figure of a jack, queen or king as one upper half that is drawn twice, the second
 * time turned about the card's centre, so both ends of the card look alike. draw_half lays the
 * ground and then calls the robe, head, headwear and emblem painters in that order, each working
 * over what lies beneath. They share a Palette chosen from court and suit, and a Half that turns
 * fractions of the frame into card coordinates. draw_court adds the dividing line and the borders
 * last, over both halves.
 */
#include <assets/generator/court_figure.h>

#include <assets/generator/card_faces.h>

#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>

namespace assetgen {
namespace {

// Right of the index strip, and by the card's half-turn symmetry left of the other one.
constexpr double FRAME_LEFT = STRIP_WIDTH + 6;
constexpr double FRAME_TOP = 100;
// With a strip of 90 this is x 96 to 294 and y 100 to 500. The corner index reaches below y = 100,
// so it is the gap at the sides that keeps the two apart.
const QRectF FRAME(FRAME_LEFT, FRAME_TOP, CARD_WIDTH - 2 * FRAME_LEFT, CARD_HEIGHT - 2 * FRAME_TOP);
const QColor GOLD(0xe0, 0xa8, 0x2e);
const QColor GOLD_DARK(0x9c, 0x6c, 0x12);
const QColor SKIN(0xf6, 0xd3, 0xae);
const QColor INK(0x2a, 0x22, 0x1e);

struct Palette {
  QColor robe;
  QColor sash;
  QColor hair;
};

// The suit's colour decides robe and sash, the court decides the hair: red suits get a red robe
// with a blue sash, black ones a navy robe with a red sash. A new Court value needs its own case,
// or hair stays an invalid QColor.
Palette palette_for(Court court, Suit suit) {
  const bool red = is_red(suit);
  const QColor robe = red ? QColor(0xc8, 0x10, 0x2e) : QColor(0x1f, 0x2f, 0x6e);
  const QColor sash = red ? QColor(0x1f, 0x4f, 0xa8) : QColor(0xc8, 0x10, 0x2e);
  QColor hair;
  switch (court) {
    case Court::king:
      hair = QColor(0xee, 0xee, 0xf0);
      break;
    case Court::queen:
      hair = QColor(0xe9, 0xb9, 0x3a);
      break;
    case Court::jack:
      hair = QColor(0x7a, 0x4a, 0x22);
      break;
  }
  return {robe, sash, hair};
}

// Coordinates of the half figure: x across the frame, y from the frame's top to its middle.
struct Half {
  double left = FRAME.left();
  double top = FRAME.top();
  double w = FRAME.width();
  double h = FRAME.height() / 2;
  // Here w is 198 and h is 200, so at(0.5, 0.5) is (195, 200), the centre of the head. Fractions
  // outside 0 to 1 land beyond the half, where the clip in draw_half drops them.
  QPointF at(double fx, double fy) const { return {left + fx * w, top + fy * h}; }
};

void draw_robe(QPainter& p, const Half& f, const Palette& colors) {
  QPainterPath robe;
  robe.moveTo(f.at(0.04, 1.0));
  robe.cubicTo(f.at(0.06, 0.9), f.at(0.2, 0.82), f.at(0.38, 0.8));
  robe.lineTo(f.at(0.62, 0.8));
  robe.cubicTo(f.at(0.8, 0.82), f.at(0.94, 0.9), f.at(0.96, 1.0));
  robe.closeSubpath();
  p.setPen(QPen(INK, 2.5));
  p.setBrush(colors.robe);
  p.drawPath(robe);
  // A sash across the chest and a gold collar.
  QPainterPath sash;
  sash.moveTo(f.at(0.3, 0.82));
  sash.lineTo(f.at(0.42, 0.81));
  sash.lineTo(f.at(0.78, 1.0));
  sash.lineTo(f.at(0.62, 1.0));
  sash.closeSubpath();
  p.setBrush(colors.sash);
  p.drawPath(sash);
  QPainterPath collar;
  collar.moveTo(f.at(0.36, 0.8));
  // The lower edge is pulled towards 0.94 and the upper towards 0.86, which makes a crescent from
  // 0.83 to 0.87 at the middle, clear of the button at 0.9.
  collar.quadTo(f.at(0.5, 0.94), f.at(0.64, 0.8));
  collar.quadTo(f.at(0.5, 0.86), f.at(0.36, 0.8));
  p.setBrush(GOLD);
  p.drawPath(collar);
  // Gold buttons down the front.
  p.setPen(QPen(GOLD_DARK, 1.5));
  p.setBrush(GOLD);
  for (double y : {0.9, 0.97}) p.drawEllipse(f.at(0.5, y), f.w * 0.018, f.w * 0.018);
}

// Sizes are multiples of r, 46 here, measured from the centre of the face, so the head scales as a
// whole. Hair that belongs behind the face is drawn before it; fringe and beard come after.
void draw_head(QPainter& p, const Half& f, Court court, const Palette& colors) {
  const QPointF center = f.at(0.5, 0.5);
  const double r = f.h * 0.23;
  if (court == Court::queen) {
    // Long hair behind the head, falling to the shoulders.
    QPainterPath hair;
    hair.moveTo(center.x() - r * 1.25, center.y() + r * 1.6);
    hair.cubicTo(center.x() - r * 1.6, center.y(), center.x() - r * 1.2, center.y() - r * 1.3,
                 center.x(), center.y() - r * 1.15);
    hair.cubicTo(center.x() + r * 1.2, center.y() - r * 1.3, center.x() + r * 1.6, center.y(),
                 center.x() + r * 1.25, center.y() + r * 1.6);
    hair.closeSubpath();
    p.setPen(QPen(INK, 2));
    p.setBrush(colors.hair);
    p.drawPath(hair);
  }
  p.setPen(QPen(INK, 2.5));
  p.setBrush(SKIN);
  p.drawEllipse(center, r * 0.92, r);
  if (court == Court::jack) {
    QPainterPath fringe;
    // The fringe's lower edge is 0.3 r above the centre at the middle. The brows lie on the hair
    // and so must be drawn after it; the eyes, reaching only 0.2 r up, stay below it.
    fringe.moveTo(center.x() - r * 0.92, center.y() - r * 0.05);
    fringe.cubicTo(center.x() - r, center.y() - r * 1.1, center.x() + r, center.y() - r * 1.1,
                   center.x() + r * 0.92, center.y() - r * 0.05);
    fringe.quadTo(center.x(), center.y() - r * 0.55, center.x() - r * 0.92, center.y() - r * 0.05);
    p.setBrush(colors.hair);
    p.drawPath(fringe);
  }
  // Eyes, brows, nose and a smile.
  p.setPen(Qt::NoPen);
  p.setBrush(INK);
  for (double side : {-1.0, 1.0}) {
    p.drawEllipse(QPointF(center.x() + side * r * 0.36, center.y() - r * 0.08), r * 0.09, r * 0.12);
  }
  p.setBrush(QColor(0xf2, 0x9a, 0x9a, 150));
  for (double side : {-1.0, 1.0}) {
    p.drawEllipse(QPointF(center.x() + side * r * 0.55, center.y() + r * 0.3), r * 0.16, r * 0.1);
  }
  p.setPen(QPen(INK, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  for (double side : {-1.0, 1.0}) {
    p.drawLine(QPointF(center.x() + side * r * 0.2, center.y() - r * 0.32),
               QPointF(center.x() + side * r * 0.55, center.y() - r * 0.36));
  }
  p.drawLine(QPointF(center.x(), center.y() + r * 0.02),
             QPointF(center.x() - r * 0.08, center.y() + r * 0.25));
  QPainterPath smile;
  smile.moveTo(center.x() - r * 0.28, center.y() + r * 0.45);
  smile.quadTo(center.x(), center.y() + r * 0.66, center.x() + r * 0.28, center.y() + r * 0.45);
  p.setPen(QPen(court == Court::queen ? QColor(0xc0, 0x20, 0x30) : INK, 2.6, Qt::SolidLine,
                Qt::RoundCap));
  p.drawPath(smile);
  if (court == Court::king) {
    // A full beard with a moustache.
    QPainterPath beard;
    beard.moveTo(center.x() - r * 0.9, center.y() + r * 0.1);
    beard.cubicTo(center.x() - r * 0.9, center.y() + r * 1.5, center.x() - r * 0.2,
                  center.y() + r * 1.7, center.x(), center.y() + r * 1.75);
    beard.cubicTo(center.x() + r * 0.2, center.y() + r * 1.7, center.x() + r * 0.9,
                  center.y() + r * 1.5, center.x() + r * 0.9, center.y() + r * 0.1);
    // The beard's inner edge dips to 0.7 r below the centre, under the smile's lowest point at
    // 0.555 r, so the mouth stays visible between beard and moustache.
    beard.cubicTo(center.x() + r * 0.6, center.y() + r * 0.9, center.x() - r * 0.6,
                  center.y() + r * 0.9, center.x() - r * 0.9, center.y() + r * 0.1);
    p.setPen(QPen(INK, 2));
    p.setBrush(colors.hair);
    p.drawPath(beard);
    QPainterPath moustache;
    moustache.moveTo(center.x(), center.y() + r * 0.36);
    moustache.cubicTo(center.x() - r * 0.3, center.y() + r * 0.2, center.x() - r * 0.55,
                      center.y() + r * 0.35, center.x() - r * 0.62, center.y() + r * 0.55);
    moustache.cubicTo(center.x() - r * 0.4, center.y() + r * 0.45, center.x() - r * 0.2,
                      center.y() + r * 0.5, center.x(), center.y() + r * 0.48);
    moustache.cubicTo(center.x() + r * 0.2, center.y() + r * 0.5, center.x() + r * 0.4,
                      center.y() + r * 0.45, center.x() + r * 0.62, center.y() + r * 0.55);
    moustache.cubicTo(center.x() + r * 0.55, center.y() + r * 0.35, center.x() + r * 0.3,
                      center.y() + r * 0.2, center.x(), center.y() + r * 0.36);
    p.drawPath(moustache);
  }
}

void draw_headwear(QPainter& p, const Half& f, Court court, const Palette& colors) {
  // Centre and radius repeat those of draw_head and must change with them, or the headwear comes
  // off the head. The base, 0.72 r above the centre at y = 166.9, overlaps the top of the head,
  // which is at 154.
  const QPointF head = f.at(0.5, 0.5);
  const double r = f.h * 0.23;
  const double base_y = head.y() - r * 0.72;
  p.setPen(QPen(GOLD_DARK, 2.2));
  if (court == Court::king) {
    // A tall crown of three points, each with a jewel.
    QPainterPath crown;
    const double hw = r * 0.95;
    crown.moveTo(head.x() - hw, base_y);
    crown.lineTo(head.x() - hw * 1.08, base_y - r * 1.05);
    crown.lineTo(head.x() - hw * 0.5, base_y - r * 0.55);
    crown.lineTo(head.x(), base_y - r * 1.35);
    crown.lineTo(head.x() + hw * 0.5, base_y - r * 0.55);
    crown.lineTo(head.x() + hw * 1.08, base_y - r * 1.05);
    crown.lineTo(head.x() + hw, base_y);
    crown.closeSubpath();
    p.setBrush(GOLD);
    p.drawPath(crown);
    p.setBrush(colors.sash);
    p.drawRect(QRectF(head.x() - hw, base_y - r * 0.22, hw * 2, r * 0.22));
    // The jewels sit on the crown's points: the fractions are of hw, and the heights repeat those
    // in the path above. Comparing with 0.0 is exact because the values are literals.
    for (double fx : {-1.08, 0.0, 1.08}) {
      const double y = fx == 0.0 ? base_y - r * 1.35 : base_y - r * 1.05;
      p.setBrush(fx == 0.0 ? colors.robe : colors.sash);
      p.drawEllipse(QPointF(head.x() + hw * fx, y), r * 0.14, r * 0.14);
    }
  } else if (court == Court::queen) {
    // A low crown of rounded arches topped with pearls.
    QPainterPath crown;
    const double hw = r * 0.85;
    crown.moveTo(head.x() - hw, base_y);
    crown.quadTo(head.x() - hw * 1.05, base_y - r * 0.8, head.x() - hw * 0.5, base_y - r * 0.45);
    crown.quadTo(head.x(), base_y - r * 1.05, head.x() + hw * 0.5, base_y - r * 0.45);
    crown.quadTo(head.x() + hw * 1.05, base_y - r * 0.8, head.x() + hw, base_y);
    crown.closeSubpath();
    p.setBrush(GOLD);
    p.drawPath(crown);
    p.setPen(QPen(QColor(0x8a, 0x8a, 0x96), 1.5));
    p.setBrush(QColor(0xfb, 0xfb, 0xff));
    // The middle arch peaks at 0.75 r, half-way between its ends at 0.45 r and its control point
    // at 1.05 r. A pearl of radius 0.11 r centred at 0.86 r just rests on it.
    for (double fx : {-0.95, -0.5, 0.0, 0.5, 0.95}) {
      const double y = base_y - (fx == 0.0                   ? r * 0.86
                                 : (fx == -0.5 || fx == 0.5) ? r * 0.5
                                                             : r * 0.62);
      p.drawEllipse(QPointF(head.x() + hw * fx, y), r * 0.11, r * 0.11);
    }
  } else {
    // A soft cap with a long feather.
    QPainterPath cap;
    cap.moveTo(head.x() - r * 1.1, base_y + r * 0.2);
    cap.cubicTo(head.x() - r * 1.1, base_y - r * 0.9, head.x() + r * 1.2, base_y - r * 0.9,
                head.x() + r * 1.1, base_y + r * 0.2);
    cap.closeSubpath();
    p.setPen(QPen(INK, 2.2));
    p.setBrush(colors.sash);
    p.drawPath(cap);
    p.setBrush(GOLD);
    // The band covers the cap's straight lower edge. Its bottom is 0.5 r above the head's centre,
    // so the fringe shows beneath it.
    p.drawRect(QRectF(head.x() - r * 1.1, base_y + r * 0.02, r * 2.2, r * 0.2));
    QPainterPath feather;
    // The tip would reach x = 310, past the frame's right edge at 294 and into the index strip
    // that begins at 300; the clip set in draw_half cuts it off.
    feather.moveTo(head.x() + r * 0.6, base_y - r * 0.3);
    feather.cubicTo(head.x() + r * 1.6, base_y - r * 1.4, head.x() + r * 2.3, base_y - r * 0.9,
                    head.x() + r * 2.5, base_y - r * 0.2);
    feather.cubicTo(head.x() + r * 2.0, base_y - r * 0.75, head.x() + r * 1.4, base_y - r * 0.7,
                    head.x() + r * 0.6, base_y - r * 0.3);
    p.setBrush(QColor(0xfa, 0xfa, 0xf2));
    p.drawPath(feather);
  }
}

void draw_emblem(QPainter& p, const Half& f, Court court, Suit suit, const Palette& colors) {
  if (court == Court::king) {
    // A sword held upright.
    const QPointF hilt = f.at(0.82, 0.74);
    QPainterPath blade;
    blade.moveTo(hilt.x() - f.w * 0.02, hilt.y());
    blade.lineTo(hilt.x() - f.w * 0.02, f.top + f.h * 0.08);
    blade.lineTo(hilt.x(), f.top + f.h * 0.02);
    blade.lineTo(hilt.x() + f.w * 0.02, f.top + f.h * 0.08);
    blade.lineTo(hilt.x() + f.w * 0.02, hilt.y());
    blade.closeSubpath();
    p.setPen(QPen(INK, 2));
    p.setBrush(QColor(0xd8, 0xdc, 0xe6));
    p.drawPath(blade);
    p.setBrush(GOLD);
    p.drawRoundedRect(QRectF(hilt.x() - f.w * 0.07, hilt.y(), f.w * 0.14, f.h * 0.05), 3, 3);
    p.drawRect(QRectF(hilt.x() - f.w * 0.018, hilt.y() + f.h * 0.05, f.w * 0.036, f.h * 0.14));
  } else if (court == Court::queen) {
    // A flower in the hand.
    const QPointF bloom = f.at(0.2, 0.46);
    p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(bloom, f.at(0.25, 0.9));
    p.setPen(QPen(INK, 1.5));
    p.setBrush(colors.sash.lighter(140));
    for (int i = 0; i < 5; ++i) {
      p.save();
      p.translate(bloom);
      p.rotate(i * 72.0);
      // Each petal runs from the flower's centre out to 0.14 h, 28 units, and is turned by a
      // multiple of 72 degrees. The gold disc drawn afterwards covers the point where the five
      // meet.
      p.drawEllipse(QPointF(0, -f.h * 0.07), f.h * 0.045, f.h * 0.07);
      p.restore();
    }
    p.setBrush(GOLD);
    p.drawEllipse(bloom, f.h * 0.04, f.h * 0.04);
  } else {
    // A spear over the shoulder.
    const QPointF tip = f.at(0.16, 0.08);
    p.setPen(QPen(QColor(0x7a, 0x4a, 0x22), 5, Qt::SolidLine, Qt::RoundCap));
    // The shaft starts at 0.22, inside the spearhead, whose base is at 0.24; the head is drawn
    // later and hides the shaft's round end.
    p.drawLine(f.at(0.16, 0.22), f.at(0.16, 1.0));
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip.x() + f.w * 0.04, tip.y() + f.h * 0.16);
    head.lineTo(tip.x() - f.w * 0.04, tip.y() + f.h * 0.16);
    head.closeSubpath();
    p.setPen(QPen(INK, 2));
    p.setBrush(QColor(0xd8, 0xdc, 0xe6));
    p.drawPath(head);
  }
  // The suit sign in the upper corner of the frame.
  const double size = f.w * 0.13;
  // The sign takes the side the emblem leaves free: the king's sword is on the right, the flower
  // and the spear are on the left.
  const QPointF corner = court == Court::king ? f.at(0.16, 0.2) : f.at(0.84, 0.2);
  p.fillPath(suit_path(suit, QRectF(corner.x() - size / 2, corner.y() - size / 2, size, size)),
             suit_color(suit));
}

void draw_half(QPainter& p, Court court, Suit suit) {
  const Half f;
  const Palette colors = palette_for(court, suit);
  p.save();
  // Set between save and restore so that it ends with this half. The rectangle follows the
  // painter's turn, so the second pass is confined to the lower half.
  p.setClipRect(QRectF(f.left, f.top, f.w, f.h));
  QLinearGradient ground(f.at(0, 0), f.at(0, 1));
  ground.setColorAt(0, QColor(0xfb, 0xf1, 0xd0));
  ground.setColorAt(1, QColor(0xf3, 0xe0, 0xa6));
  p.fillRect(QRectF(f.left, f.top, f.w, f.h), ground);
  draw_robe(p, f, colors);
  draw_head(p, f, court, colors);
  draw_headwear(p, f, court, colors);
  draw_emblem(p, f, court, suit, colors);
  p.restore();
}

}  // namespace

void draw_court(QPainter& painter, Court court, Suit suit) {
  // The turn maps (x, y) to (390 - x, 600 - y): the half at y 100 to 300 lands on 300 to 500, and
  // x 96 to 294 lands on itself because the frame is centred on the card.
  draw_twice_turned(painter, [&] { draw_half(painter, court, suit); });
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(GOLD_DARK, 2));
  painter.drawLine(QPointF(FRAME.left(), FRAME.center().y()),
                   QPointF(FRAME.right(), FRAME.center().y()));
  // The outlines come last because the ground fills reach the frame's edge and would cover the
  // inner half of this 5-wide line.
  painter.setPen(QPen(suit_color(suit), 5));
  painter.drawRect(FRAME);
  painter.setPen(QPen(GOLD, 2));
  painter.drawRect(FRAME.adjusted(6, 6, -6, -6));
}

}  // namespace assetgen
