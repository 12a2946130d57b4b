#include <assets/generator/canvas.h>
#include <assets/generator/pictures.h>

#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <array>

namespace assetgen {
namespace {

const QColor GOLD(0xf5, 0xc2, 0x2e);
const QColor GOLD_DEEP(0xc8, 0x86, 0x0a);

// Belt colours of the first ten titles, lightest first, as in the martial-arts ranks.
constexpr std::array<QRgb, 10> BELT_COLORS = {0xf4f4f0, 0xf7d330, 0xf39a1e, 0x3fa34d, 0x1f9e9a,
                                              0x2b62c4, 0x7a3fb0, 0x7b4a26, 0xc8202e, 0x1e1e22};

}  // namespace

std::vector<double> belt_tail_stripes(int count) {
  // From the middle of the tail down, 0.12 apart, moved up as far as the last one needs.
  constexpr double STEP = 0.12;
  constexpr double LAST_END = 0.94;
  std::vector<double> starts;
  if (count <= 0) return starts;
  const double first = std::min(0.55, LAST_END - BELT_STRIPE_WIDTH - STEP * (count - 1));
  for (int s = 0; s < count; ++s) starts.push_back(first + STEP * s);
  return starts;
}

QImage level_star() {
  QImage image = transparent_image(256, 256);
  QPainter p(&image);
  prepare_painter(p);
  const QPointF center(128, 134);
  const QPainterPath star = star_path(center, 118, 0.48);
  QRadialGradient shine(QPointF(104, 96), 150);
  shine.setColorAt(0, QColor(0xff, 0xf2, 0xa8));
  shine.setColorAt(0.55, GOLD);
  shine.setColorAt(1, GOLD_DEEP);
  p.setPen(QPen(QColor(0x9a, 0x62, 0x06), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(shine);
  p.drawPath(star);
  p.fillPath(star_path(center, 58, 0.48), QColor(255, 250, 220, 120));
  return image;
}

QImage title_belt(int number) {
  QImage image = transparent_image(384, 192);
  QPainter p(&image);
  prepare_painter(p);
  const int index = std::clamp(number, 1, 16) - 1;
  // Titles past the tenth keep the black belt and add a gold stripe each; the last is gold.
  const bool golden = index == 15;
  const QColor cloth =
      golden ? GOLD : QColor(BELT_COLORS[static_cast<std::size_t>(std::min(index, 9))]);
  const int stripes = golden ? 3 : std::max(0, index - 9);
  const QColor edge = cloth.lightness() > 200 ? QColor(0x8a, 0x8a, 0x8a) : cloth.darker(170);
  const QPen outline(edge, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  QLinearGradient fold(0, 58, 0, 104);
  fold.setColorAt(0, cloth.lighter(112));
  fold.setColorAt(1, cloth.darker(112));
  // The band across, the two tails hanging from the knot, then the knot over them.
  p.setPen(outline);
  p.setBrush(fold);
  p.drawRoundedRect(QRectF(10, 58, 364, 46), 12, 12);
  for (double side : {-1.0, 1.0}) {
    QPainterPath tail;
    tail.moveTo(192 + side * 8, 96);
    tail.lineTo(192 + side * 70, 172);
    tail.lineTo(192 + side * 38, 184);
    tail.lineTo(192 - side * 14, 106);
    tail.closeSubpath();
    p.setBrush(cloth.darker(106));
    p.drawPath(tail);
    for (const double t : belt_tail_stripes(stripes)) {
      const double u = t + BELT_STRIPE_WIDTH;
      QPainterPath stripe;
      stripe.moveTo(192 + side * (8 + 62 * t), 96 + 76 * t);
      stripe.lineTo(192 + side * (8 + 62 * u), 96 + 76 * u);
      stripe.lineTo(192 + side * (-14 + 52 * u), 106 + 78 * u);
      stripe.lineTo(192 + side * (-14 + 52 * t), 106 + 78 * t);
      stripe.closeSubpath();
      p.fillPath(stripe, golden ? QColor(0xc8, 0x20, 0x2e) : GOLD);
    }
  }
  p.setBrush(fold);
  p.drawRoundedRect(QRectF(160, 48, 64, 66), 14, 14);
  p.setPen(QPen(edge, 3));
  p.drawLine(QPointF(170, 66), QPointF(214, 96));
  for (int s = 0; s < stripes; ++s) {
    p.fillRect(QRectF(36 + s * 22, 62, 10, 38), golden ? QColor(0xc8, 0x20, 0x2e) : GOLD);
    p.fillRect(QRectF(338 - s * 22, 62, 10, 38), golden ? QColor(0xc8, 0x20, 0x2e) : GOLD);
  }
  return image;
}

}  // namespace assetgen
