/*
 * Serves a request body from memory as a stream that moves only forward, and prepares the request
 * so that Qt reads from it directly.
 */
#include <services/http/once_body.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace services::http {

OnceBody::OnceBody(QByteArray data, QObject* parent) : QIODevice(parent), data_(std::move(data)) {
  open(QIODevice::ReadOnly);
}

qint64 OnceBody::bytesAvailable() const {
  return (data_.size() - at_) + QIODevice::bytesAvailable();
}

qint64 OnceBody::readData(char* data, qint64 max_size) {
  const qint64 n = std::min<qint64>(max_size, data_.size() - at_);
  // At the end, even a zero-byte read gives -1; before it, a `max_size` of 0 gives 0, so the end
  // is not signalled early.
  if (n <= 0) return data_.size() == at_ ? -1 : 0;
  std::memcpy(data, data_.constData() + at_, static_cast<std::size_t>(n));
  at_ += n;
  return n;
}

bool is_idempotent_method(const std::string& method) {
  return method == "GET" || method == "HEAD" || method == "OPTIONS";
}

void prepare_once_request(QNetworkRequest& request, qint64 body_size) {
  request.setHeader(QNetworkRequest::ContentLengthHeader, body_size);
  request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
}

}  // namespace services::http
