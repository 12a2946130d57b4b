#include <widgetry/clock/schedule_once.h>
#include <widgetry/resources.h>
#include <widgetry/robust_image.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>
#include <QUrl>

namespace widgetry {

namespace {
constexpr int NETWORK_TIMEOUT_MS = 15000;

bool is_web_address(const QString& source) {
  return source.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
         source.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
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
  if (is_web_address(source)) {
    if (network_ == nullptr) {
      network_ = new QNetworkAccessManager(this);
      network_->setTransferTimeout(NETWORK_TIMEOUT_MS);
    }
    QNetworkReply* reply = network_->get(QNetworkRequest(QUrl(source)));
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation] {
      reply->deleteLater();
      QImage image;
      if (reply->error() == QNetworkReply::NoError) image = QImage::fromData(reply->readAll());
      finish(generation, image);
    });
    return;
  }
  std::weak_ptr<RobustImage*> weak = self_;
  QThreadPool::globalInstance()->start([weak, source, generation] {
    const QImage image = load_image(source);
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
