#include <assets/generator/card_faces.h>

#include <assets/generator/court_figure.h>
#include <assets/generator/fonts.h>
#include <assets/generator/pip_layout.h>

#include <QPainterPath>
#include <QPen>

namespace assetgen {
namespace {

constexpr double CORNER_RADIUS = CARD_WIDTH * 0.07;
// The corner index: the rank's ink and the suit sign below it, centred in the hand's strip and
// as large as the strip allows. A phone's table shows a card about 52 dp high, where a rank of
// 16% of the card's height is some 8 dp tall, the capitals of 12 sp text.
constexpr double INDEX_CENTER_X = STRIP_WIDTH * 0.5;
constexpr double RANK_TOP = 8;
constexpr double RANK_HEIGHT = 96;
constexpr double RANK_MAX_WIDTH = STRIP_WIDTH - 16;
constexpr double INDEX_SUIT_TOP = RANK_TOP + RANK_HEIGHT + 8;
constexpr double INDEX_SUIT_SIZE = INDEX_BOTTOM - INDEX_SUIT_TOP;

// The pip area of number cards; the left column stays right of the index strip.
constexpr double PIP_LEFT = CARD_WIDTH * 0.325;
constexpr double PIP_RIGHT = CARD_WIDTH * 0.675;
constexpr double PIP_TOP = CARD_HEIGHT * 0.2;
constexpr double PIP_BOTTOM = CARD_HEIGHT * 0.8;
constexpr double PIP_SIZE = CARD_WIDTH * 0.18;

int pip_count(std::string_view rank) {
  if (rank == "10") return 10;
  if (rank.size() == 1 && rank[0] >= '2' && rank[0] <= '9') return rank[0] - '0';
  return 0;
}

void draw_pip(QPainter& painter, Suit suit, QPointF center, double size, bool upside_down) {
  painter.save();
  painter.translate(center);
  if (upside_down) painter.rotate(180);
  painter.fillPath(suit_path(suit, QRectF(-size / 2, -size / 2, size, size)), suit_color(suit));
  painter.restore();
}

void draw_number_pips(QPainter& painter, Suit suit, int count) {
  for (const Pip& pip : pip_layout(count)) {
    const QPointF center(PIP_LEFT + pip.x * (PIP_RIGHT - PIP_LEFT),
                         PIP_TOP + pip.y * (PIP_BOTTOM - PIP_TOP));
    draw_pip(painter, suit, center, PIP_SIZE, pip.y > 0.5);
  }
}

void draw_ace(QPainter& painter, Suit suit) {
  const QPointF center(CARD_WIDTH / 2.0, CARD_HEIGHT / 2.0);
  const double size = CARD_WIDTH * (suit == Suit::spade ? 0.5 : 0.42);
  if (suit == Suit::spade) {
    // The ace of spades carries the pack's ornament: a ring of small stars about the sign.
    painter.setPen(QPen(QColor(0xb8, 0x8a, 0x1e), 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(center, size * 0.78, size * 0.78);
    for (int i = 0; i < 12; ++i) {
      painter.save();
      painter.translate(center);
      painter.rotate(i * 30.0);
      painter.fillPath(star_path(QPointF(0, -size * 0.78), 11), QColor(0xb8, 0x8a, 0x1e));
      painter.restore();
    }
  }
  draw_pip(painter, suit, center, size, false);
}

}  // namespace

QImage blank_card(const QColor& paper) {
  QImage image = transparent_image(CARD_WIDTH, CARD_HEIGHT);
  QPainter painter(&image);
  prepare_painter(painter);
  const QRectF outline(2, 2, CARD_WIDTH - 4, CARD_HEIGHT - 4);
  painter.setPen(QPen(QColor(0x9a, 0x9a, 0xa4), 3));
  painter.setBrush(paper);
  painter.drawRoundedRect(outline, CORNER_RADIUS, CORNER_RADIUS);
  return image;
}

void draw_corner_index(QPainter& painter, const QString& rank, Suit suit) {
  const QColor color = suit_color(suit);
  draw_twice_turned(painter, [&] {
    painter.fillPath(
        fitted_text(rank, serif_font(), QPointF(INDEX_CENTER_X, RANK_TOP + RANK_HEIGHT / 2),
                    RANK_HEIGHT, RANK_MAX_WIDTH),
        color);
    painter.fillPath(suit_path(suit, QRectF(INDEX_CENTER_X - INDEX_SUIT_SIZE / 2, INDEX_SUIT_TOP,
                                            INDEX_SUIT_SIZE, INDEX_SUIT_SIZE)),
                     color);
  });
}

QImage card_face(std::string_view rank, Suit suit) {
  QImage image = blank_card(QColor(0xff, 0xfe, 0xfa));
  QPainter painter(&image);
  prepare_painter(painter);
  if (rank == "A") {
    draw_ace(painter, suit);
  } else if (rank == "J" || rank == "Q" || rank == "K") {
    draw_court(painter, rank == "J" ? Court::jack : rank == "Q" ? Court::queen : Court::king, suit);
  } else {
    draw_number_pips(painter, suit, pip_count(rank));
  }
  draw_corner_index(painter, QString::fromUtf8(rank.data(), static_cast<int>(rank.size())), suit);
  return image;
}

}  // namespace assetgen
