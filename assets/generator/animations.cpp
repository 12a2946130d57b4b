/*
 * Paints the frame lists of the three animations. burst() makes the two celebrations: it runs a
 * time t from 0 to 1 over its frames and paints rays, then sparkles, then the caller's
 * centrepiece, which so ends up on top. The centrepieces take their size from pop(), which
 * overshoots before it settles. The splash loop does not use burst(); it asks app_logo() for each
 * frame with a value that rises and falls once.
 */
#include <assets/generator/animations.h>

#include <assets/generator/canvas.h>
#include <assets/generator/pictures.h>
#include <assets/generator/shapes.h>

#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace assetgen {
namespace {

constexpr int SPLASH_FRAMES = 16;
constexpr int BURST_FRAMES = 12;
constexpr int BURST_SIZE = 600;
const QPointF MIDDLE(BURST_SIZE / 2.0, BURST_SIZE / 2.0);

// An overshooting ease: grows past full size and settles, like a pop.
double pop(double t) {
  const double c = 1.7;
  const double u = std::clamp(t, 0.0, 1.0) - 1;
  // The result is 0 at t = 0, peaks at about 1.10 near t = 0.58 and is 1 at t = 1. Because t is
  // clamped, callers can pass values beyond 1 to settle before the animation ends.
  return 1 + (c + 1) * u * u * u + c * u * u;
}

// Sixteen wedges from the middle, one every 22.5 degrees and 9 degrees wide, leaving gaps of 13.5.
// The turn is in degrees.
void draw_rays(QPainter& p, double turn, double reach, const QColor& color) {
  for (int i = 0; i < 16; ++i) {
    const double a0 = (turn + i * 22.5) * std::numbers::pi / 180;
    const double a1 = a0 + 9 * std::numbers::pi / 180;
    QPainterPath ray;
    ray.moveTo(MIDDLE);
    ray.lineTo(MIDDLE.x() + reach * std::cos(a0), MIDDLE.y() + reach * std::sin(a0));
    ray.lineTo(MIDDLE.x() + reach * std::cos(a1), MIDDLE.y() + reach * std::sin(a1));
    ray.closeSubpath();
    QRadialGradient fade(MIDDLE, reach);
    fade.setColorAt(0, color);
    fade.setColorAt(1, QColor(color.red(), color.green(), color.blue(), 0));
    p.fillPath(ray, fade);
  }
}

// Sparkles flying outwards from the middle as the animation runs.
void draw_sparkles(QPainter& p, double t, const QColor& color) {
  for (int i = 0; i < 10; ++i) {
    const double a = (i * 36 + 12) * std::numbers::pi / 180;
    const double distance = 120 + 150 * t + (i % 3) * 18;
    const double size = 16 * (1 - 0.6 * t) + (i % 2) * 6;
    const QPointF at(MIDDLE.x() + distance * std::cos(a), MIDDLE.y() + distance * std::sin(a));
    QColor fading = color;
    fading.setAlphaF(std::clamp(1.2 - t, 0.0, 1.0));
    p.fillPath(star_path(at, size, 0.4, i * 20.0), fading);
  }
}

std::vector<QImage> burst(const std::function<void(QPainter&, double)>& draw_centre,
                          const QColor& ray_color, const QColor& sparkle_color) {
  std::vector<QImage> frames;
  for (int f = 0; f < BURST_FRAMES; ++f) {
    // Dividing by one less than the frame count puts the last frame exactly at t = 1, where the
    // centrepieces have settled.
    const double t = f / static_cast<double>(BURST_FRAMES - 1);
    QImage frame = transparent_image(BURST_SIZE, BURST_SIZE);
    QPainter p(&frame);
    prepare_painter(p);
    // The rays grow from 112 pixels to 280, reached at t = 0.6, which stays inside the 300 pixels
    // from the middle to the edge.
    draw_rays(p, t * 40, 280 * std::min(1.0, 0.4 + t), ray_color);
    draw_sparkles(p, t, sparkle_color);
    draw_centre(p, t);
    frames.push_back(frame);
  }
  return frames;
}

// Three chevrons rising under the star.
void draw_chevrons(QPainter& p, double t) {
  for (int i = 0; i < 3; ++i) {
    const double y = 520 - i * 46 - 60 * t;
    QColor green(0x3c, 0xc8, 0x5a);
    // Chevron 0 goes from alpha 0.5 up to 1 at half time and back; each higher one is 0.1 fainter.
    green.setAlphaF(std::clamp(1.0 - std::abs(t - 0.5) - i * 0.1, 0.2, 1.0));
    p.setPen(QPen(green, 22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath chevron;
    chevron.moveTo(MIDDLE.x() - 60, y + 30);
    chevron.lineTo(MIDDLE.x(), y - 10);
    chevron.lineTo(MIDDLE.x() + 60, y + 30);
    p.drawPath(chevron);
  }
}

// The crown is laid out around (0, 0) and the painter moves and scales it, so outline and gems
// grow with it. The restore() at the end keeps that transform off later drawing.
void draw_crown(QPainter& p, double scale) {
  p.save();
  p.translate(MIDDLE);
  p.scale(scale, scale);
  QPainterPath crown;
  crown.moveTo(-150, 90);
  crown.lineTo(-170, -70);
  crown.lineTo(-85, 10);
  crown.lineTo(0, -120);
  crown.lineTo(85, 10);
  crown.lineTo(170, -70);
  crown.lineTo(150, 90);
  crown.closeSubpath();
  QRadialGradient gold(QPointF(-40, -40), 260);
  gold.setColorAt(0, QColor(0xff, 0xf0, 0x9a));
  gold.setColorAt(0.6, QColor(0xf5, 0xc2, 0x2e));
  gold.setColorAt(1, QColor(0xc8, 0x86, 0x0a));
  p.setPen(QPen(QColor(0x8a, 0x58, 0x06), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(gold);
  p.drawPath(crown);
  p.setBrush(QColor(0xc8, 0x20, 0x2e));
  p.drawRoundedRect(QRectF(-150, 60, 300, 44), 14, 14);
  const QColor gems[] = {QColor(0x2b, 0x62, 0xc4), QColor(0xc8, 0x20, 0x2e),
                         QColor(0x3f, 0xa3, 0x4d)};
  const QPointF tips[] = {QPointF(-170, -70), QPointF(0, -120), QPointF(170, -70)};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(gems[i]);
    p.drawEllipse(tips[i], 24, 24);
  }
  p.setBrush(QColor(0xfb, 0xfb, 0xff));
  for (double x : {-90.0, 0.0, 90.0}) p.drawEllipse(QPointF(x, 82), 12, 12);
  p.restore();
}

}  // namespace

std::vector<QImage> splash_frames() {
  std::vector<QImage> frames;
  for (int f = 0; f < SPLASH_FRAMES; ++f) {
    // One full breath per loop, so the last frame leads smoothly into the first.
    const double phase = 2 * std::numbers::pi * f / SPLASH_FRAMES;
    // Both arguments are 0 at frame 0, 1 at frame 8 and about 0.04 at frame 15. Dividing the phase
    // by 16 rather than 15 avoids showing the first picture twice in a row.
    frames.push_back(app_logo(0.5 - 0.5 * std::cos(phase), 0.5 - 0.5 * std::cos(phase)));
  }
  return frames;
}

std::vector<QImage> level_up_frames() {
  return burst(
      [](QPainter& p, double t) {
        draw_chevrons(p, t);
        // The star settles at t = 0.625, so from frame 7 on. In frame 0 pop() gives 0, and the
        // floor of 0.05 keeps a tiny star with a usable pen width.
        const double scale = std::max(pop(t * 1.6), 0.05);
        const QPainterPath star = star_path(MIDDLE - QPointF(0, 30), 190 * scale, 0.48, t * 12);
        QRadialGradient shine(MIDDLE - QPointF(50, 90), 260 * std::max(scale, 0.1));
        shine.setColorAt(0, QColor(0xff, 0xf2, 0xa8));
        shine.setColorAt(0.55, QColor(0xf5, 0xc2, 0x2e));
        shine.setColorAt(1, QColor(0xc8, 0x86, 0x0a));
        p.setPen(
            QPen(QColor(0x9a, 0x62, 0x06), 10 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(shine);
        p.drawPath(star);
      },
      QColor(255, 214, 90, 170), QColor(0xff, 0xd0, 0x3a));
}

std::vector<QImage> title_up_frames() {
  return burst([](QPainter& p, double t) { draw_crown(p, std::max(pop(t * 1.5), 0.05)); },
               QColor(255, 150, 170, 160), QColor(0xff, 0x7a, 0x9a));
}

}  // namespace assetgen
