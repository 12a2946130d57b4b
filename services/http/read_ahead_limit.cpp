#include <services/http/read_ahead_limit.h>
#include <tarnlog/logger.h>

#include <QMetaMethod>
#include <QNetworkReply>
#include <QObject>

#include <mutex>

namespace services::http {

namespace {

// The signal Qt's HTTP reply emits as it hands its request to the network thread (a redirect's
// too). Not public API: without it (another Qt) only the first start is covered, and that is
// logged.
constexpr const char* START_SIGNAL = "startHttpRequest()";

class ReadAheadLimit : public QObject {
  Q_OBJECT

 public:
  ReadAheadLimit(QNetworkReply& reply, qint64 bytes)
      : QObject(&reply), reply_(reply), bytes_(bytes) {}

 public slots:
  void apply() { reply_.setReadBufferSize(bytes_); }

 private:
  QNetworkReply& reply_;
  qint64 bytes_;
};

}  // namespace

void limit_read_ahead(QNetworkReply& reply, qint64 bytes) {
  // The reply's own side: it tells the network thread as its reader frees the buffer.
  reply.setReadBufferSize(bytes);
  auto* limit = new ReadAheadLimit(reply, bytes);
  const QMetaObject* meta = reply.metaObject();
  const int start = meta->indexOfSignal(START_SIGNAL);
  const QMetaMethod apply =
      limit->metaObject()->method(limit->metaObject()->indexOfSlot("apply()"));
  // Queued: it then runs after Qt's own handing over has posted the start to the network thread,
  // so the size arrives there after the request, before any of the answer can have come.
  if (start >= 0 &&
      QObject::connect(&reply, meta->method(start), limit, apply, Qt::QueuedConnection)) {
    return;
  }
  // Right after Qt's own queued start: the first request is covered, a redirect's is not.
  QMetaObject::invokeMethod(limit, &ReadAheadLimit::apply, Qt::QueuedConnection);
  static std::once_flag warned;
  if (qstrcmp(meta->className(), "QNetworkReplyHttpImpl") == 0) {
    std::call_once(warned, [] {
      TARN_LOG_WARN(
          "HTTP: this Qt's replies do not say when they start; an answer after a "
          "redirect may be read ahead of its reader");
    });
  }
}

}  // namespace services::http

#include "read_ahead_limit.moc"
