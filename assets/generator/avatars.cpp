/*
 * Draws the avatars: a cartoon animal head on a coloured disc with a white ring. avatar() splits
 * the number into an animal and a colouring, packs the colours into a Style, paints the disc,
 * clips to it and calls that animal's drawing function. Those functions paint from back to front,
 * so the order of their calls decides what hides what. The small helpers set pen and brush on the
 * shared painter and leave them set, so code that draws directly sets its own first.
 */
#include <assets/generator/canvas.h>
#include <assets/generator/pictures.h>

#include <QPainterPath>
#include <QPen>

#include <array>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

// The drawing functions use fixed pixel positions made for this size, so changing it alone would
// not scale the pictures.
constexpr int SIZE = 256;
// The middle of the head, 12 pixels below the middle of the disc, which leaves room for ears. Many
// parts combine its x with a literal y, so changing its y would move only some of them.
const QPointF CENTER(128, 140);
const QColor INK(0x2b, 0x22, 0x20);
// The alpha of 150 lets the fur show through the cheeks.
const QColor BLUSH(0xf4, 0x8f, 0x9a, 150);
const QColor PINK(0xf3, 0x9c, 0xb0);

struct Style {
  QColor fur;
  QColor light;  // muzzle, belly or inner ears
  QColor background;
  int variant;  // 0 to 3: which of the animal's colourings
};

// The order must match the rows of FURS, because avatar() casts a row index to this type and back.
enum class Animal { bear, dog, rabbit, fox, panda, owl, frog, penguin, pig, mouse, cat, lion };
constexpr int ANIMAL_COUNT = 12;

// Four colourings per animal, in the order of the avatar numbers' groups of twelve.
constexpr std::array<std::array<QRgb, 4>, ANIMAL_COUNT> FURS = {{
    {0x9c6b43, 0xd9a15a, 0x4a3b34, 0xf2efe8},  // bear: brown, honey, black, polar
    {0xc99a62, 0x8a5a36, 0xf1ebe2, 0xe3b458},  // dog
    {0xf4f1ee, 0xa8a4a6, 0xa77a55, 0xf0dcb8},  // rabbit
    {0xec7a2a, 0xc2452a, 0xf1f1f4, 0x9a9aa4},  // fox
    {0xfafafa, 0xfafafa, 0xfafafa, 0xfafafa},  // panda
    {0x8d6241, 0x9b9ba5, 0xf2f2f2, 0xc9893e},  // owl
    {0x5fbf4a, 0x9bd83a, 0x3fa6b8, 0xe6c83a},  // frog
    {0x2a2c34, 0x2a2c34, 0x3a3f54, 0x2a2c34},  // penguin
    {0xf5b2bd, 0xf8cdd3, 0xc98f72, 0xf3c2a4},  // pig
    {0xa4a4ac, 0xf3f1ee, 0x9a7656, 0xdcc7a6},  // mouse
    {0xf09a3e, 0x9ea0a8, 0x34343a, 0xf2e2c4},  // cat
    {0xe0a640, 0xd9812c, 0xa8743e, 0xf1ead8},  // lion
}};
// The modulus 6 in avatar() is the length of this table and must change with it.
constexpr std::array<QRgb, 6> BACKGROUNDS = {0xbfe3f5, 0xfbe0a8, 0xc9ecc4,
                                             0xf9cbd6, 0xd9cdf4, 0xffd3b0};

// A pen of 0 or less means no outline. It is mapped to Qt::NoPen because Qt draws a pen of width 0
// as a thin line. An outline is centred on the edge, so the default of 5 adds 2.5 pixels outside
// the given radii.
void ellipse(QPainter& p, QPointF c, double rx, double ry, const QColor& fill, double pen = 5) {
  p.setPen(pen > 0 ? QPen(INK, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
  p.setBrush(fill);
  p.drawEllipse(c, rx, ry);
}

// Follows the same pen rule as ellipse(), for free-form paths.
void shape(QPainter& p, const QPainterPath& path, const QColor& fill, double pen = 5) {
  p.setPen(pen > 0 ? QPen(INK, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
  p.setBrush(fill);
  p.drawPath(path);
}

QPainterPath triangle(QPointF a, QPointF b, QPointF c) {
  QPainterPath path;
  path.moveTo(a);
  path.lineTo(b);
  path.lineTo(c);
  path.closeSubpath();
  return path;
}

// Friendly eyes with a highlight, cheeks and a small smile below `nose_y`.
void face(QPainter& p, double eye_dx, double eye_y, double eye_r, double nose_y,
          bool cheeks = true) {
  // The two sides mirror around the middle. For the bear, eye_dx 36 puts the eyes at x 92 and 164
  // and the cheeks about 52 pixels from the middle.
  for (double side : {-1.0, 1.0}) {
    ellipse(p, QPointF(CENTER.x() + side * eye_dx, eye_y), eye_r, eye_r * 1.15, INK, 0);
    // The highlight's shift is not multiplied by side, so it lies to the upper left in both eyes,
    // as from one light.
    ellipse(p, QPointF(CENTER.x() + side * eye_dx - eye_r * 0.3, eye_y - eye_r * 0.4), eye_r * 0.38,
            eye_r * 0.38, Qt::white, 0);
    if (cheeks) ellipse(p, QPointF(CENTER.x() + side * eye_dx * 1.45, eye_y + 34), 15, 9, BLUSH, 0);
  }
  QPainterPath smile;
  // Two small arcs meet at (middle, nose_y + 10) and sag to nose_y + 15. No nose is drawn here:
  // each caller paints its own beforehand and picks nose_y to place the mouth.
  smile.moveTo(CENTER.x() - 16, nose_y + 10);
  smile.quadTo(CENTER.x() - 8, nose_y + 20, CENTER.x(), nose_y + 10);
  smile.quadTo(CENTER.x() + 8, nose_y + 20, CENTER.x() + 16, nose_y + 10);
  p.setPen(QPen(INK, 5, Qt::SolidLine, Qt::RoundCap));
  // Without this, drawPath() would also fill the open curve with the brush left by the last
  // ellipse.
  p.setBrush(Qt::NoBrush);
  p.drawPath(smile);
}

// Each side gets two lines that fan outwards. With y = 170 the upper one runs from 166 to about
// 157 and the lower one from 172 to about 176.
void whiskers(QPainter& p, double y) {
  p.setPen(QPen(INK, 3.5, Qt::SolidLine, Qt::RoundCap));
  for (double side : {-1.0, 1.0}) {
    for (double dy : {-8.0, 4.0}) {
      p.drawLine(QPointF(CENTER.x() + side * 38, y + dy * 0.5),
                 QPointF(CENTER.x() + side * 86, y + dy * 1.6));
    }
  }
}

// Animals whose colourings are alike tell their avatars apart by a knitted hat (none for 3).
void knit_hat(QPainter& p, int variant, double brim_y) {
  const std::array<QColor, 3> hats = {QColor(0xd9, 0x3a, 0x3a), QColor(0x3a, 0x8a, 0xd9),
                                      QColor(0x3a, 0xa8, 0x5a)};
  // The table has three hats, so this check both leaves variant 3 bareheaded and keeps the index
  // in range.
  if (variant < 0 || variant > 2) return;
  QPainterPath cap;
  cap.moveTo(CENTER.x() - 70, brim_y);
  cap.cubicTo(CENTER.x() - 60, brim_y - 62, CENTER.x() + 60, brim_y - 62, CENTER.x() + 70, brim_y);
  cap.closeSubpath();
  shape(p, cap, hats[static_cast<std::size_t>(variant)]);
  // The cap's curve peaks about 46 pixels above the brim, so a bobble centred at 52 overlaps its
  // top.
  ellipse(p, QPointF(CENTER.x(), brim_y - 52), 15, 15, Qt::white);
}

// Corners of an ear on the right of the face, as offsets from the middle; mirrored for the left.
struct Ear {
  // The x values are distances from the middle and the y values are picture coordinates. With side
  // 1 and base_x 24 the corner is at x 152, with side -1 at x 104.
  double base_x, base_y, tip_x, tip_y, outer_x, outer_y;
  QPainterPath path(double side) const {
    return triangle(QPointF(CENTER.x() + side * base_x, base_y),
                    QPointF(CENTER.x() + side * tip_x, tip_y),
                    QPointF(CENTER.x() + side * outer_x, outer_y));
  }
};

// Call this before painting the head, which then covers the bases of the ears. The lining has no
// outline and goes over the outer ear.
void pointed_ears(QPainter& p, const Ear& outer, const Ear& inner, const QColor& fur,
                  const QColor& lining) {
  for (double side : {-1.0, 1.0}) {
    shape(p, outer.path(side), fur);
    shape(p, inner.path(side), lining, 0);
  }
}

// The ears go first so that the head hides their lower parts; muzzle, nose and features then stack
// on top.
void draw_bear(QPainter& p, const Style& s) {
  for (double side : {-1.0, 1.0}) {
    ellipse(p, QPointF(CENTER.x() + side * 62, 74), 28, 28, s.fur);
    ellipse(p, QPointF(CENTER.x() + side * 62, 74), 14, 14, s.light, 0);
  }
  ellipse(p, CENTER, 84, 78, s.fur);
  ellipse(p, QPointF(CENTER.x(), 168), 38, 30, s.light);
  ellipse(p, QPointF(CENTER.x(), 156), 13, 9, INK, 0);
  face(p, 36, 124, 9, 158);
}

void draw_dog(QPainter& p, const Style& s) {
  ellipse(p, CENTER, 80, 76, s.fur);
  // These ears hang down over the sides of the head, so unlike the bear's they are painted after
  // it.
  for (double side : {-1.0, 1.0}) {
    QPainterPath ear;
    ear.moveTo(CENTER.x() + side * 50, 76);
    ear.cubicTo(CENTER.x() + side * 112, 70, CENTER.x() + side * 110, 150, CENTER.x() + side * 86,
                176);
    ear.cubicTo(CENTER.x() + side * 68, 170, CENTER.x() + side * 62, 120, CENTER.x() + side * 50,
                76);
    shape(p, ear, s.fur.darker(135));
  }
  ellipse(p, QPointF(CENTER.x(), 170), 40, 30, s.light.lighter(115));
  ellipse(p, QPointF(CENTER.x(), 156), 14, 10, INK, 0);
  shape(
      p,
      [] {
        QPainterPath tongue;
        tongue.moveTo(CENTER.x() - 9, 180);
        tongue.quadTo(CENTER.x(), 206, CENTER.x() + 9, 180);
        tongue.closeSubpath();
        return tongue;
      }(),
      PINK, 3);
  face(p, 34, 122, 9, 158, false);
}

// The ears reach from y 4 to 112 and the head starts at y 82, so their lower ends disappear behind
// it.
void draw_rabbit(QPainter& p, const Style& s) {
  for (double side : {-1.0, 1.0}) {
    ellipse(p, QPointF(CENTER.x() + side * 34, 58), 20, 54, s.fur);
    ellipse(p, QPointF(CENTER.x() + side * 34, 62), 9, 38, PINK, 0);
  }
  ellipse(p, QPointF(CENTER.x(), 152), 76, 70, s.fur);
  ellipse(p, QPointF(CENTER.x(), 164), 10, 7, PINK, 0);
  p.setPen(QPen(INK, 3.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(CENTER.x() - 9, 180, 18, 14));
  face(p, 32, 140, 8, 162);
}

void draw_fox(QPainter& p, const Style& s) {
  pointed_ears(p, {24, 90, 86, 30, 88, 118}, {44, 88, 80, 50, 80, 104}, s.fur, INK.lighter(250));
  QPainterPath head;
  head.moveTo(CENTER.x() - 92, 116);
  head.cubicTo(CENTER.x() - 80, 60, CENTER.x() + 80, 60, CENTER.x() + 92, 116);
  head.cubicTo(CENTER.x() + 70, 170, CENTER.x() + 20, 206, CENTER.x(), 212);
  head.cubicTo(CENTER.x() - 20, 206, CENTER.x() - 70, 170, CENTER.x() - 92, 116);
  shape(p, head, s.fur);
  // The white area stays just inside the head's outline, for example ending at y 210 against 212,
  // and has no pen, so the ink edge of the head stays visible.
  QPainterPath cheeks;
  cheeks.moveTo(CENTER.x() - 88, 124);
  cheeks.cubicTo(CENTER.x() - 40, 130, CENTER.x() - 20, 150, CENTER.x(), 150);
  cheeks.cubicTo(CENTER.x() + 20, 150, CENTER.x() + 40, 130, CENTER.x() + 88, 124);
  cheeks.cubicTo(CENTER.x() + 62, 172, CENTER.x() + 20, 204, CENTER.x(), 210);
  cheeks.cubicTo(CENTER.x() - 20, 204, CENTER.x() - 62, 172, CENTER.x() - 88, 124);
  shape(p, cheeks, Qt::white, 0);
  ellipse(p, QPointF(CENTER.x(), 184), 11, 8, INK, 0);
  face(p, 36, 126, 8, 180, false);
}

// face() is not used here because its ink eyes would vanish on the ink patches. White eyes with
// ink pupils are painted instead.
void draw_panda(QPainter& p, const Style& s) {
  for (double side : {-1.0, 1.0}) ellipse(p, QPointF(CENTER.x() + side * 64, 72), 28, 28, INK);
  ellipse(p, CENTER, 86, 78, s.fur);
  for (double side : {-1.0, 1.0}) {
    // The patches are tilted 30 degrees in opposite directions to mirror each other. restore()
    // must come before the eyes, which use picture coordinates.
    p.save();
    p.translate(CENTER.x() + side * 36, 128);
    p.rotate(side * 30);
    ellipse(p, QPointF(0, 0), 20, 27, INK, 0);
    p.restore();
    ellipse(p, QPointF(CENTER.x() + side * 36, 124), 8, 9, Qt::white, 0);
    ellipse(p, QPointF(CENTER.x() + side * 34, 126), 4.5, 5, INK, 0);
    ellipse(p, QPointF(CENTER.x() + side * 56, 166), 14, 8, BLUSH, 0);
  }
  ellipse(p, QPointF(CENTER.x(), 160), 12, 8, INK, 0);
  QPainterPath smile;
  smile.moveTo(CENTER.x() - 14, 172);
  smile.quadTo(CENTER.x(), 184, CENTER.x() + 14, 172);
  p.setPen(QPen(INK, 5, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(smile);
  // The hat comes last so that it lies over the head. All four panda furs are equal, so the hat
  // and the background are what differ.
  knit_hat(p, s.variant, 84);
}

void draw_owl(QPainter& p, const Style& s) {
  // Body and ear tufts are one outline: the tufts are the corners at y 70, and the brow between
  // them dips in from y 96 to about 89 in the middle.
  QPainterPath body;
  body.moveTo(CENTER.x() - 80, 70);
  body.lineTo(CENTER.x() - 46, 96);
  body.quadTo(CENTER.x(), 82, CENTER.x() + 46, 96);
  body.lineTo(CENTER.x() + 80, 70);
  body.cubicTo(CENTER.x() + 100, 150, CENTER.x() + 80, 222, CENTER.x(), 224);
  body.cubicTo(CENTER.x() - 80, 222, CENTER.x() - 100, 150, CENTER.x() - 80, 70);
  shape(p, body, s.fur);
  ellipse(p, QPointF(CENTER.x(), 190), 44, 32, s.fur.lighter(135), 0);
  for (double side : {-1.0, 1.0}) {
    ellipse(p, QPointF(CENTER.x() + side * 34, 130), 30, 30, Qt::white);
    ellipse(p, QPointF(CENTER.x() + side * 34, 132), 13, 14, INK, 0);
    ellipse(p, QPointF(CENTER.x() + side * 30, 126), 5, 5, Qt::white, 0);
  }
  shape(p,
        triangle(QPointF(CENTER.x() - 12, 156), QPointF(CENTER.x() + 12, 156),
                 QPointF(CENTER.x(), 178)),
        QColor(0xf2, 0xa6, 0x2a), 4);
}

void draw_frog(QPainter& p, const Style& s) {
  ellipse(p, QPointF(CENTER.x(), 156), 96, 66, s.fur);
  for (double side : {-1.0, 1.0}) {
    // The eye bumps are centred near the head's top edge at y 90 and painted over it, so their
    // full outline shows.
    ellipse(p, QPointF(CENTER.x() + side * 48, 92), 32, 30, s.fur);
    ellipse(p, QPointF(CENTER.x() + side * 48, 92), 19, 19, Qt::white);
    ellipse(p, QPointF(CENTER.x() + side * 48, 94), 10, 11, INK, 0);
    ellipse(p, QPointF(CENTER.x() + side * 44, 89), 4, 4, Qt::white, 0);
    ellipse(p, QPointF(CENTER.x() + side * 62, 170), 16, 9, BLUSH, 0);
  }
  QPainterPath grin;
  grin.moveTo(CENTER.x() - 52, 166);
  grin.quadTo(CENTER.x(), 206, CENTER.x() + 52, 166);
  p.setPen(QPen(INK, 6, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(grin);
}

void draw_penguin(QPainter& p, const Style& s) {
  ellipse(p, CENTER, 86, 84, s.fur);
  // The white mask starts at a notch at y 98 and runs down one side and up the other, giving two
  // rounded lobes above the eyes.
  QPainterPath mask;
  mask.moveTo(CENTER.x(), 98);
  mask.cubicTo(CENTER.x() - 30, 70, CENTER.x() - 76, 92, CENTER.x() - 70, 140);
  mask.cubicTo(CENTER.x() - 64, 190, CENTER.x() - 20, 214, CENTER.x(), 214);
  mask.cubicTo(CENTER.x() + 20, 214, CENTER.x() + 64, 190, CENTER.x() + 70, 140);
  mask.cubicTo(CENTER.x() + 76, 92, CENTER.x() + 30, 70, CENTER.x(), 98);
  shape(p, mask, Qt::white, 0);
  shape(p,
        triangle(QPointF(CENTER.x() - 18, 150), QPointF(CENTER.x() + 18, 150),
                 QPointF(CENTER.x(), 172)),
        QColor(0xf5, 0x9a, 0x1e), 4);
  // A nose_y of 170 puts the mouth at y 180, clear of the beak's tip at 172.
  face(p, 30, 128, 9, 170, true);
  knit_hat(p, s.variant, 92);
}

void draw_pig(QPainter& p, const Style& s) {
  pointed_ears(p, {30, 80, 82, 46, 78, 104}, {42, 80, 74, 58, 72, 94}, s.fur.darker(108), PINK);
  ellipse(p, CENTER, 86, 78, s.fur);
  ellipse(p, QPointF(CENTER.x(), 160), 34, 24, s.light.darker(108));
  for (double side : {-1.0, 1.0}) ellipse(p, QPointF(CENTER.x() + side * 12, 160), 6, 9, INK, 0);
  // The snout ends at y 184, so nose_y 176 starts the mouth just below it, at 186.
  face(p, 40, 122, 9, 176);
}

void draw_mouse(QPainter& p, const Style& s) {
  for (double side : {-1.0, 1.0}) {
    ellipse(p, QPointF(CENTER.x() + side * 70, 70), 46, 46, s.fur);
    ellipse(p, QPointF(CENTER.x() + side * 70, 72), 28, 28, PINK, 0);
  }
  ellipse(p, QPointF(CENTER.x(), 148), 76, 70, s.fur);
  ellipse(p, QPointF(CENTER.x(), 164), 11, 9, PINK);
  // The whiskers need the head beneath them, so they follow it.
  whiskers(p, 170);
  face(p, 32, 136, 9, 164, false);
}

void draw_cat(QPainter& p, const Style& s) {
  pointed_ears(p, {18, 84, 76, 36, 84, 110}, {40, 84, 72, 56, 76, 98}, s.fur, PINK);
  ellipse(p, QPointF(CENTER.x(), 148), 86, 74, s.fur);
  shape(p,
        triangle(QPointF(CENTER.x() - 10, 160), QPointF(CENTER.x() + 10, 160),
                 QPointF(CENTER.x(), 170)),
        PINK, 3);
  whiskers(p, 170);
  // The middle of the mouth falls at y 170, exactly on the lower tip of the nose triangle.
  face(p, 36, 138, 10, 160, true);
}

void draw_lion(QPainter& p, const Style& s) {
  QPainterPath mane;
  // Fourteen circles of radius 30 sit about 36 pixels apart around the head, so neighbours overlap
  // and give the mane a scalloped edge. The large ellipse added afterwards covers the middle.
  for (int i = 0; i < 14; ++i) {
    const double a = i * 2 * std::numbers::pi / 14;
    mane.addEllipse(QPointF(CENTER.x() + 82 * std::cos(a), CENTER.y() + 80 * std::sin(a)), 30, 30);
  }
  mane.addEllipse(CENTER, 86, 84);
  shape(p, mane.simplified(), s.light.darker(125));
  for (double side : {-1.0, 1.0}) ellipse(p, QPointF(CENTER.x() + side * 50, 88), 18, 18, s.fur);
  ellipse(p, CENTER, 66, 62, s.fur);
  ellipse(p, QPointF(CENTER.x(), 166), 30, 22, s.fur.lighter(125), 0);
  shape(p,
        triangle(QPointF(CENTER.x() - 13, 152), QPointF(CENTER.x() + 13, 152),
                 QPointF(CENTER.x(), 166)),
        INK.lighter(150), 3);
  face(p, 28, 130, 8, 160, true);
}

}  // namespace

// The number must be at least 1; numbers above 48 wrap round, so 49 gives the picture of 1. The
// animal changes with each number and the colouring after every twelve. For 22 the index is 21,
// which gives animal 9, the mouse, in colouring 1.
QImage avatar(int number) {
  const int index = (number - 1) % (ANIMAL_COUNT * 4);
  const auto animal = static_cast<Animal>(index % ANIMAL_COUNT);
  const int variant = index / ANIMAL_COUNT;
  // The table entries carry no alpha; QColor ignores that byte when built from a QRgb and makes
  // the colour opaque.
  const QColor fur(FURS[static_cast<std::size_t>(animal)][static_cast<std::size_t>(variant)]);
  // Twelve steps of 5 are a multiple of 6, so without adding the variant an animal would get the
  // same background in all its colourings. With it the bear, at indexes 0, 12, 24 and 36, gets
  // backgrounds 0, 1, 2 and 3.
  const Style style{fur, fur.lighter(135),
                    QColor(BACKGROUNDS[static_cast<std::size_t>((index * 5 + variant) % 6)]),
                    variant};
  QImage image = transparent_image(SIZE, SIZE);
  QPainter p(&image);
  prepare_painter(p);
  p.setPen(QPen(Qt::white, 6));
  p.setBrush(style.background);
  // With a pen of 6 the ring covers radii 121 to 127, which just fits the 256 pixel picture.
  p.drawEllipse(QPointF(128, 128), 124, 124);
  QPainterPath disc;
  disc.addEllipse(QPointF(128, 128), 121, 121);
  // The clip matches the ring's inner edge, so the animal cannot paint over the ring. It must be
  // set after the ring is drawn. It does cut: the rabbit's ears rise to y 4, while the disc starts
  // at about y 12 there.
  p.setClipPath(disc);
  switch (animal) {
    case Animal::bear:
      draw_bear(p, style);
      break;
    case Animal::dog:
      draw_dog(p, style);
      break;
    case Animal::rabbit:
      draw_rabbit(p, style);
      break;
    case Animal::fox:
      draw_fox(p, style);
      break;
    case Animal::panda:
      draw_panda(p, style);
      break;
    case Animal::owl:
      draw_owl(p, style);
      break;
    case Animal::frog:
      draw_frog(p, style);
      break;
    case Animal::penguin:
      draw_penguin(p, style);
      break;
    case Animal::pig:
      draw_pig(p, style);
      break;
    case Animal::mouse:
      draw_mouse(p, style);
      break;
    case Animal::cat:
      draw_cat(p, style);
      break;
    case Animal::lion:
      draw_lion(p, style);
      break;
  }
  return image;
}

}  // namespace assetgen
