#include <packages/asset_path/asset_path.h>
#include <tarnlog/logger.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/hand_order.h>
#include <widgetry/resources.h>

#include <cmath>

namespace tarnwick::table {

namespace {

// Scaled sizes kept at most; a resize brings a few new ones each time.
constexpr std::size_t MAX_SCALED = 400;

QString card_folder() {
  const auto& folder = shell::app_state().facts.card_path;
  return QString::fromStdString((folder.empty() ? asset_path::join("cards") : folder).string());
}

QString card_back_file() {
  const std::string& back = shell::app_state().facts.CARD_BACK;
  if (!back.empty()) return QString::fromStdString(back);
  const auto found = asset_path::find("images/cardback.png");
  return found ? QString::fromStdString(found->string()) : QString();
}

}  // namespace

CardPictures& CardPictures::instance() {
  static CardPictures pictures;
  return pictures;
}

const QImage& CardPictures::decoded(const QString& file) {
  auto it = decoded_.find(file);
  if (it == decoded_.end()) {
    QImage image = widgetry::load_image(file);
    if (image.isNull()) TARN_LOG_WARN("Card picture {} cannot be loaded.", file.toStdString());
    it = decoded_.emplace(file, std::move(image)).first;
  }
  return it->second;
}

CardPictures::Drawn CardPictures::drawn(const QString& file, const QRectF& box,
                                        widgetry::FitMode mode) {
  const QImage& image = decoded(file);
  if (image.isNull()) return {nullptr, box};
  const QRectF target = widgetry::fit_rect(QSizeF(image.size()), box, mode);
  const int w = std::max(1, static_cast<int>(std::lround(target.width())));
  const int h = std::max(1, static_cast<int>(std::lround(target.height())));
  if (scaled_.size() > MAX_SCALED) scaled_.clear();
  auto it = scaled_.find({file, w, h});
  if (it == scaled_.end()) {
    it = scaled_
             .emplace(std::tuple(file, w, h),
                      QPixmap::fromImage(
                          image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)))
             .first;
  }
  return {&it->second, QRectF(target.topLeft(), QSizeF(w, h))};
}

CardPictures::Drawn CardPictures::face(const rulewright::Card& card, const QRectF& box,
                                       widgetry::FitMode mode) {
  return drawn(card_folder() + '/' + QString::fromStdString(card_picture_name(card)), box, mode);
}

CardPictures::Drawn CardPictures::back(const QRectF& box, widgetry::FitMode mode) {
  return drawn(card_back_file(), box, mode);
}

}  // namespace tarnwick::table
