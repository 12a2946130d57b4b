#include <tarnlog/logger.h>
#include <uiclock/schedule_once.h>
#include <widgetry/resources.h>
#include <widgetry/robust_image.h>
#include <widgetry/web_image_loader.h>

#include <QThreadPool>

#include <exception>

namespace widgetry {

namespace {

bool is_web_address(const QString& source) {
  return source.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
         source.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

// Worker thread.
QImage fetch_and_decode(const WebImageLoader& loader, const QString& url) {
  if (!loader) return {};
  try {
    const auto bytes = loader(url);
    return bytes ? QImage::fromData(*bytes) : QImage();
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("Loading a web picture failed: {}", e.what());
  } catch (...) {
    TARN_LOG_ERROR("Loading a web picture failed");
  }
  return {};
}

}  // namespace

RobustImage::RobustImage(QWidget* parent)
    : Image(parent), self_(std::make_shared<RobustImage*>(this)) {}

RobustImage::~RobustImage() = default;

void RobustImage::load() {
  const quint64 generation = ++generation_;
  const QString source = this->source();
  if (source.isEmpty()) {
    set_texture(QImage());
    return;
  }
  const bool web = is_web_address(source);
  WebImageLoader loader = web ? web_image_loader() : WebImageLoader();
  std::weak_ptr<RobustImage*> weak = self_;
  QThreadPool::globalInstance()->start([weak, source, generation, web, loader] {
    const QImage image = web ? fetch_and_decode(loader, source) : load_image(source);
    clock::schedule_once([weak, generation, image] {
      if (auto self = weak.lock()) (*self)->finish(generation, image);
    });
  });
}

void RobustImage::finish(quint64 generation, const QImage& image) {
  if (generation != generation_) return;  // a newer source replaced this one
  if (image.isNull()) {
    on_error();
    return;
  }
  set_texture(image);
  emit loaded();
}

void RobustImage::on_error() {
  emit error(source());
  clock::schedule_once_for(this, [this] { apply_fallback(); });
}

void RobustImage::apply_fallback() {
  if (in_fallback_) return;
  if (fallback_source_.isEmpty()) {
    set_texture(QImage());
    return;
  }
  if (source() == fallback_source_) return;
  in_fallback_ = true;
  set_source(fallback_source_);
  in_fallback_ = false;
}

}  // namespace widgetry
