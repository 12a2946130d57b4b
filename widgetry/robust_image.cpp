/*
 * load() numbers each request and starts a worker unless one is running; the worker fetches or
 * reads, decodes, and schedules finish() with its number and image. finish() takes the result only
 * if that number is still the newest, and otherwise starts whatever source was set meanwhile. A
 * failure emits error and schedules the fallback, which is then set as an ordinary source.
 */
#include <tarnlog/logger.h>
#include <uiclock/schedule_once.h>
#include <widgetry/preview_decode.h>
#include <widgetry/resources.h>
#include <widgetry/robust_image.h>
#include <widgetry/web_image_loader.h>

#include <QBuffer>
#include <QFile>
#include <QThreadPool>

#include <exception>

namespace widgetry {

namespace {

bool is_web_address(const QString& source) {
  return source.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
         source.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

// Worker thread. A null image when the picture cannot be had, or is no longer wanted.
QImage fetch_and_decode(const WebImageLoader& loader, const QString& url, const QSize& bound,
                        const std::function<bool()>& wanted) {
  if (!loader) return {};
  // No exception may escape: finish() has to be scheduled even after a failure, or in_flight_
  // would stay set and block later loads.
  try {
    auto bytes = loader(url);
    // Asked again after the fetch, which may be slow, to spare the decoding of a replaced picture.
    if (!bytes || !wanted()) return {};
    QBuffer buffer(&*bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    return decode_preview(buffer, bound, RobustImage::MAX_DECODED_PIXELS).image;
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("Loading a web picture failed: {}", e.what());
  } catch (...) {
    TARN_LOG_ERROR("Loading a web picture failed");
  }
  return {};
}

QImage decode_file(const QString& path, const QSize& bound) {
  const QString resolved = resource_paths::resolve_resource(path);
  if (resolved.isEmpty()) return {};
  QFile file(resolved);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return decode_preview(file, bound, RobustImage::MAX_DECODED_PIXELS).image;
}

}  // namespace

RobustImage::RobustImage(QWidget* parent)
    : Image(parent),
      wanted_(std::make_shared<std::atomic<quint64>>(0)),
      self_(std::make_shared<RobustImage*>(this)) {}

// Generations start at 1, so 0 matches none and a running worker sees that it is unwanted.
RobustImage::~RobustImage() { wanted_->store(0); }

void RobustImage::load() {
  // Raised for an empty source too, so that a picture still loading cannot appear after the image
  // was cleared.
  ++generation_;
  wanted_->store(generation_);
  if (source().isEmpty()) {
    shown_web_source_.clear();
    set_texture(QImage());
    return;
  }
  // The load in flight ends with a result no one wants; the newest source starts then.
  if (!in_flight_) start_job_if_needed();
}

void RobustImage::start_job_if_needed() {
  // With A shown, going to web address B and back to A during B's load ends here without a fetch.
  // Files leave shown_web_source_ empty and so are read again.
  if (source().isEmpty() || (source() == shown_web_source_ && !texture().isNull())) return;
  start_job();
}

void RobustImage::start_job() {
  const quint64 generation = generation_;
  const QString source = this->source();
  const bool web = is_web_address(source);
  WebImageLoader loader = web ? web_image_loader() : WebImageLoader();
  // In device pixels: a 100 x 50 image on a screen of ratio 2 decodes for 200 x 100.
  QSize bound = (QSizeF(size()) * devicePixelRatioF()).toSize();
  if (bound.width() < 8 || bound.height() < 8) bound = {UNSIZED_DECODE_BOX, UNSIZED_DECODE_BOX};
  std::weak_ptr<RobustImage*> weak = self_;
  // Shares the counter instead of capturing `this`, because the worker can outlive the image.
  const auto wanted = [latest = wanted_, generation] { return latest->load() == generation; };
  in_flight_ = true;
  QThreadPool::globalInstance()->start([weak, source, generation, web, loader, bound, wanted] {
    QImage image;
    if (wanted())
      image = web ? fetch_and_decode(loader, source, bound, wanted) : decode_file(source, bound);
    uiclock::schedule_once([weak, generation, image] {
      if (auto self = weak.lock()) (*self)->finish(generation, image);
    });
  });
}

void RobustImage::finish(quint64 generation, const QImage& image) {
  // Cleared before anything else, since the next job may start within this call.
  in_flight_ = false;
  if (generation != generation_) {  // a newer source replaced this one
    start_job_if_needed();
    return;
  }
  if (image.isNull()) {
    shown_web_source_.clear();
    on_error();
    return;
  }
  shown_web_source_ = is_web_address(source()) ? source() : QString();
  set_texture(image);
  emit loaded();
}

void RobustImage::on_error() {
  emit error(source());
  uiclock::schedule_once_for(this, [this] { apply_fallback(); });
}

void RobustImage::apply_fallback() {
  if (in_fallback_) return;
  if (fallback_source_.isEmpty()) {
    set_texture(QImage());
    return;
  }
  // The fallback itself failed; setting it again would loop.
  if (source() == fallback_source_) return;
  in_fallback_ = true;
  set_source(fallback_source_);
  in_fallback_ = false;
}

}  // namespace widgetry
