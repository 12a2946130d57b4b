// The card pictures the table draws: each file decoded once, and scaled once for each size it is
// drawn at, so a redraw of the whole hand only copies pixels. GUI thread.
#pragma once

#include <rulewright/rules/card.h>
#include <widgetry/fit_mode.h>

#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

#include <map>
#include <string>
#include <tuple>

namespace tarnwick::table {

class CardPictures {
 public:
  // The pictures of the cards folder and the card back of the application's state (the asset
  // folders when the state has none).
  static CardPictures& instance();

  // The card's face, or the back, drawn into `box` by `mode`: the pixmap and where it goes.
  struct Drawn {
    const QPixmap* pixmap = nullptr;  // null when the picture cannot be loaded
    QRectF target;
  };
  Drawn face(const rulewright::Card& card, const QRectF& box, widgetry::FitMode mode);
  Drawn back(const QRectF& box, widgetry::FitMode mode);

  // How many files have been decoded and sizes scaled so far.
  std::size_t decoded_count() const { return decoded_.size(); }
  std::size_t scaled_count() const { return scaled_.size(); }

 private:
  Drawn drawn(const QString& file, const QRectF& box, widgetry::FitMode mode);
  const QImage& decoded(const QString& file);

  std::map<QString, QImage> decoded_;
  // By file and pixel size.
  std::map<std::tuple<QString, int, int>, QPixmap> scaled_;
};

}  // namespace tarnwick::table
