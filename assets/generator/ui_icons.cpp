/*
 * Paints the logo, the app icon, the show/hide eye and the sign-in button, each into a new image
 * with a transparent background. Each picture is drawn back to front, so the order of the calls
 * decides what covers what. Text and suit signs are filled as paths, and the coordinates are
 * either shares of a base size or fixed pixels of the image. The app icon is the logo fully fanned
 * and without glow.
 */
#include <assets/generator/canvas.h>
#include <assets/generator/fonts.h>
#include <assets/generator/pictures.h>

#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

const QColor FELT_LIGHT(0x2f, 0x9e, 0x5a);
const QColor FELT_DARK(0x13, 0x5c, 0x33);

// One playing card of the logo, a seven, drawn at the origin and turned about its foot.
void draw_logo_card(QPainter& p, QPointF foot, double angle, Suit suit, double width) {
  const double height = width * 1.45;
  p.save();
  // Moving to the foot before rotating makes the foot the pivot. The card's rectangle then sits
  // with the middle of its bottom edge at the origin, so all cards turned this way share that
  // point. The painter state is saved and restored because the next card must start from unrotated
  // coordinates.
  p.translate(foot);
  p.rotate(angle);
  const QRectF card(-width / 2, -height, width, height);
  p.setPen(QPen(QColor(0x55, 0x55, 0x60), width * 0.02));
  p.setBrush(QColor(0xff, 0xfe, 0xfa));
  p.drawRoundedRect(card, width * 0.1, width * 0.1);
  const QColor ink = suit_color(suit);
  p.fillPath(fitted_text(QStringLiteral("7"), serif_font(),
                         QPointF(card.left() + width * 0.2, card.top() + height * 0.14),
                         height * 0.16, width * 0.3),
             ink);
  p.fillPath(suit_path(suit, QRectF(card.left() + width * 0.1, card.top() + height * 0.25,
                                    width * 0.2, width * 0.2)),
             ink);
  p.fillPath(suit_path(suit, QRectF(card.center().x() - width * 0.22,
                                    card.center().y() - width * 0.18, width * 0.5, width * 0.5)),
             ink);
  p.restore();
}

}  // namespace

QImage app_logo(double spread, double glow) {
  constexpr int size = 512;
  QImage image = transparent_image(size, size);
  QPainter p(&image);
  prepare_painter(p);
  QRadialGradient felt(QPointF(size * 0.4, size * 0.35), size * 0.8);
  felt.setColorAt(0, FELT_LIGHT);
  felt.setColorAt(1, FELT_DARK);
  p.setPen(QPen(QColor(0xd9, 0xa8, 0x3a), size * 0.025));
  p.setBrush(felt);
  // The border is 12.8 pixels wide and centred on an edge 20.5 pixels in, so its outer half stays
  // inside the picture.
  p.drawRoundedRect(QRectF(size * 0.04, size * 0.04, size * 0.92, size * 0.92), size * 0.2,
                    size * 0.2);
  // Painted after the felt but before the cards, so the glow shines from behind them. It reaches
  // zero alpha 230 pixels from the centre, which keeps the corners transparent although the whole
  // image is filled.
  if (glow > 0) {
    QRadialGradient halo(QPointF(size * 0.5, size * 0.5), size * 0.45);
    // A glow of 1 gives alpha 150; values above 1.7 would exceed the 255 that a colour channel
    // allows, as glow is not clamped here.
    halo.setColorAt(0, QColor(255, 240, 170, static_cast<int>(150 * glow)));
    halo.setColorAt(1, QColor(255, 240, 170, 0));
    p.fillRect(QRectF(0, 0, size, size), halo);
  }
  const QPointF foot(size * 0.5, size * 0.86);
  // The four sevens, the trump rank, fanned from one foot.
  const double open = std::clamp(spread, 0.0, 1.0);
  const Suit order[] = {Suit::club, Suit::diamond, Suit::spade, Suit::heart};
  // Fully open, the cards stand at -24, -8, 8 and 24 degrees. With a spread of 0 they coincide and
  // only the heart, drawn last, shows.
  for (int i = 0; i < 4; ++i) draw_logo_card(p, foot, (i - 1.5) * 16 * open, order[i], size * 0.4);
  return image;
}

QImage app_icon() { return app_logo(1.0, 0.0); }

QImage eye_icon(bool open) {
  QImage image = transparent_image(128, 128);
  QPainter p(&image);
  prepare_painter(p);
  // Dark ink on a white halo: one of the two stands out on every popup, light or dark.
  const QColor ink(0x1f, 0x24, 0x2c);
  const QColor halo(0xff, 0xff, 0xff);
  constexpr double INK_WIDTH = 8;
  constexpr double HALO_WIDTH = INK_WIDTH + 10;
  // The halo pen is 10 wider than the ink, leaving a 5 pixel rim on each side. Strokes that cross
  // must be in one path: then all halos are painted before any ink, and no halo cuts through a
  // neighbouring stroke.
  const auto stroke_twice = [&](const QPainterPath& path) {
    p.strokePath(path, QPen(halo, HALO_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(path, QPen(ink, INK_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  };
  if (open) {
    QPainterPath lid;
    lid.moveTo(12, 64);
    // A quadratic curve goes only halfway to its control point, so the lids reach y 37 and 91 and
    // leave room for the iris, which spans 44 to 84.
    lid.quadTo(64, 10, 116, 64);
    lid.quadTo(64, 118, 12, 64);
    p.fillPath(lid, halo);
    stroke_twice(lid);
    p.setBrush(QColor(0x3a, 0x7b, 0xd5));
    p.setPen(QPen(ink, 5));
    p.drawEllipse(QPointF(64, 64), 20, 20);
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(64, 64), 9, 9);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(58, 57), 5, 5);
  } else {
    // A closed lid with lashes, and a stroke across.
    QPainterPath marks;
    marks.moveTo(12, 56);
    marks.quadTo(64, 100, 116, 56);
    for (double x : {30.0, 52.0, 76.0, 98.0}) {
      // The height of the lid's curve at x, so that each lash starts exactly on it: x = 52 gives
      // 56 + 22 * (1 - 0.053), about 76.8. The lash then leans away from the centre by a quarter
      // of its distance from it, here 3 pixels to the left.
      const double y = 56 + 44 * (1 - std::pow((x - 64) / 52, 2)) * 0.5;
      marks.moveTo(x, y);
      marks.lineTo(x + (x - 64) * 0.25, y + 18);
    }
    marks.moveTo(22, 22);
    marks.lineTo(106, 106);
    stroke_twice(marks);
  }
  return image;
}

QImage sign_in_button(bool chinese) {
  QImage image = transparent_image(360, 200);
  QPainter p(&image);
  prepare_painter(p);
  p.setPen(QPen(QColor(0xc4, 0xc7, 0xcc), 4));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(4, 4, 352, 192), 36, 36);
  // The "G" mark: four coloured quarters of a ring with a bar.
  const QPointF c(84, 100);
  const double r = 44;
  const QRectF ring(c.x() - r, c.y() - r, 2 * r, 2 * r);
  const struct {
    QColor color;
    int start;
    int span;
  } arcs[] = {{QColor(0xea, 0x43, 0x35), 40, 100},
              {QColor(0xfb, 0xbc, 0x05), 140, 70},
              {QColor(0x34, 0xa8, 0x53), 210, 110},
              {QColor(0x42, 0x85, 0xf4), 320, 40}};
  for (const auto& arc : arcs) {
    p.setPen(QPen(arc.color, 20, Qt::SolidLine, Qt::FlatCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arcs run on from 40 to 360 degrees, leaving the first 40 open as the gap of the letter; flat
    // caps keep each colour from spilling over its neighbour.
    p.drawArc(ring, arc.start * 16, arc.span * 16);
  }
  // The bar runs from the centre to x 138, the ring's outer edge: radius 44 plus half of the 20
  // pixel pen.
  p.fillRect(QRectF(c.x(), c.y() - 10, r + 10, 20), QColor(0x42, 0x85, 0xf4));
  const QColor text(0x3c, 0x40, 0x43);
  const QString first = chinese ? QStringLiteral("使用 Google") : QStringLiteral("Sign in with");
  const QString second = chinese ? QStringLiteral("登录") : QStringLiteral("Google");
  p.fillPath(fitted_text(first, sans_font(true), QPointF(250, 74), 36, 190), text);
  p.fillPath(fitted_text(second, sans_font(true), QPointF(250, 132), 40, 190), text);
  return image;
}

}  // namespace assetgen
