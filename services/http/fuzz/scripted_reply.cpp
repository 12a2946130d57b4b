/*
 * Plays one scripted answer as a network reply: the redirect heads, then the final head, the body
 * in pieces and the chosen ending. step() makes one move and next_step() queues another, so the
 * client's event loop runs in between. Signals call their slots directly and a slot may abort the
 * reply, which is why over_ is tested again after a signal. A redirect halts the play until
 * redirectAllowed arrives, and whatever ends the reply goes through end().
 */
#include <services/http/fuzz/scripted_reply.h>

#include <QList>
#include <QMetaObject>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <cstring>

namespace services::http::scripted {

namespace {

// The error Qt's HTTP reply sets for a status it classifies, the body still readable.
QNetworkReply::NetworkError scripted_error_of_status(int status) {
  switch (status) {
    case 400:
    case 418:
      return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
      return QNetworkReply::AuthenticationRequiredError;
    case 403:
      return QNetworkReply::ContentAccessDenied;
    case 404:
      return QNetworkReply::ContentNotFoundError;
    case 405:
      return QNetworkReply::ContentOperationNotPermittedError;
    case 409:
      return QNetworkReply::ContentConflictError;
    case 410:
      return QNetworkReply::ContentGoneError;
    case 500:
      return QNetworkReply::InternalServerError;
    case 501:
      return QNetworkReply::OperationNotImplementedError;
    case 503:
      return QNetworkReply::ServiceUnavailableError;
    default:
      // Codes with a case of their own never get here: 502 gives the unknown server error, 422 the
      // unknown content error, and 200 or 304 no error.
      if (status > 500) return QNetworkReply::UnknownServerError;
      if (status >= 400) return QNetworkReply::UnknownContentError;
      return QNetworkReply::NoError;
  }
}

// These two statuses require the same method and body at the new address, so the body has to be
// readable twice.
bool scripted_body_must_resend(int status) { return status == 307 || status == 308; }

}  // namespace

ScriptedReply::ScriptedReply(ScriptedAnswer answer, std::shared_ptr<ScriptBoard> board,
                             std::size_t index, QNetworkAccessManager::Operation operation,
                             const QNetworkRequest& request, bool body_resends, QObject* parent)
    : QNetworkReply(parent),
      answer_(std::move(answer)),
      board_(std::move(board)),
      index_(index),
      body_resends_(body_resends) {
  setOperation(operation);
  setRequest(request);
  setUrl(request.url());
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  QObject::connect(this, &QNetworkReply::redirectAllowed, this, [this] {
    if (!waiting_ || over_) return;
    waiting_ = false;
    // The URL moves on before the next step, because a relative Location in the next redirect is
    // resolved against it.
    setUrl(attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
    ++hop_;
    next_step();
  });
  // This only queues the first step: the caller does not have the reply yet and could not have
  // connected to its signals.
  next_step();
}

void ScriptedReply::abort() {
  if (over_) return;
  buffer_.clear();
  read_ = 0;
  close();
  end(QNetworkReply::OperationCanceledError);
}

qint64 ScriptedReply::bytesAvailable() const {
  return buffer_.size() - read_ + QIODevice::bytesAvailable();
}

qint64 ScriptedReply::readData(char* data, qint64 max_size) {
  const qint64 n = std::min<qint64>(max_size, buffer_.size() - read_);
  // To QIODevice, -1 means that no more data will come, while 0 means none for now.
  if (n <= 0) return over_ ? -1 : 0;
  std::memcpy(data, buffer_.constData() + read_, static_cast<std::size_t>(n));
  read_ += n;
  // Qt reads a large body in small chunks: the read part goes only once all is read.
  if (read_ == buffer_.size()) {
    buffer_.clear();
    read_ = 0;
  }
  return n;
}

void ScriptedReply::next_step() {
  // The queued call is bound to this object, so Qt discards it if the reply is deleted first.
  QMetaObject::invokeMethod(
      this, [this] { step(); }, Qt::QueuedConnection);
}

void ScriptedReply::step() {
  if (over_ || waiting_) return;
  if (hop_ < answer_.redirects.size()) {
    const RedirectHead& hop = answer_.redirects[hop_];
    give_head(hop.status, hop.reason, hop.headers);
    if (over_) return;  // the client ended it on the head
    // Qt does not send a body it cannot read again: the redirect is the answer.
    if (scripted_body_must_resend(hop.status) && !body_resends_) return end(QNetworkReply::NoError);
    return offer_redirect();
  }
  // step() runs again for each piece, and this flag keeps the head from going out twice. The first
  // piece follows in the same step as the head.
  if (!head_given_) {
    if (answer_.ending == Ending::closed_before_head) return end(answer_.failure);
    give_head(answer_.status, answer_.reason, answer_.headers);
    head_given_ = true;
    if (over_) return;
  }
  const bool stops_early =
      answer_.ending == Ending::closed_mid_body || answer_.ending == Ending::hangs;
  // With 4 of 10 bytes to deliver, give_piece() stops at 4 and the next step ends here. A hang
  // queues nothing more, so the reply stays open until it is aborted. If delivered is larger than
  // the body, this is never reached and the answer ends as a finished one.
  if (stops_early && given_ >= answer_.delivered) {
    if (answer_.ending == Ending::closed_mid_body) end(QNetworkReply::RemoteHostClosedError);
    return;
  }
  if (given_ < answer_.body.size()) {
    give_piece();
    return next_step();
  }
  // An error status such as 404 is reported only now, after the whole body has been handed over.
  end(scripted_error_of_status(answer_.status));
}

void ScriptedReply::give_head(int status, const std::string& reason, const Headers& headers) {
  // A followed redirect's headers give way to the next answer's.
  const QList<RawHeaderPair> before = rawHeaderPairs();
  // A null value makes Qt remove the header. The loop walks a copy, since each removal changes the
  // reply's own list.
  for (const auto& [name, value] : before) setRawHeader(name, QByteArray());
  setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
  setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, QByteArray::fromStdString(reason));
  // As Qt joins a header sent more than once.
  for (const auto& [name, value] : headers) {
    const QByteArray key = QByteArray::fromStdString(name);
    // Two Vary headers a and b become "a, b", but two cookies are split by a line break, because a
    // cookie's expiry date may itself contain a comma.
    QByteArray joined = rawHeader(key);
    if (!joined.isEmpty())
      joined += key.compare("set-cookie", Qt::CaseInsensitive) == 0 ? "\n" : ", ";
    joined += QByteArray::fromStdString(value);
    setRawHeader(key, joined);
  }
  bool ok = false;
  const qlonglong declared = rawHeader("Content-Length").trimmed().toLongLong(&ok);
  // The total for downloadProgress, or -1 when unknown: no length, a length that is not a number
  // (5 sent twice joins to "5, 5"), or a Transfer-Encoding, which overrides it.
  declared_ = ok && !hasRawHeader("Transfer-Encoding") ? declared : -1;
  emit metaDataChanged();
}

void ScriptedReply::offer_redirect() {
  const QUrl target = url().resolved(QUrl::fromEncoded(rawHeader("Location")));
  setAttribute(QNetworkRequest::RedirectionTargetAttribute, target);
  // Set before the signal, because a slot may allow the redirect at once and the handler ignores
  // that while waiting_ is false.
  waiting_ = true;
  emit redirected(target);
}

void ScriptedReply::give_piece() {
  std::size_t end_at = answer_.body.size();
  if (answer_.ending == Ending::closed_mid_body || answer_.ending == Ending::hangs)
    end_at = std::min(end_at, answer_.delivered);
  std::size_t n = end_at - given_;
  // A body of 10 bytes with pieces 4 and 0 arrives as 4, 1 and 5: a size of 0 is raised to 1 so
  // that each step advances. step() calls this only with bytes left to give, so n is at least 1
  // and the clamp's bounds are in order.
  if (piece_ < answer_.pieces.size()) n = std::clamp<std::size_t>(answer_.pieces[piece_], 1, n);
  ++piece_;
  buffer_.append(answer_.body.data() + given_, static_cast<qsizetype>(n));
  given_ += n;
  emit downloadProgress(static_cast<qint64>(given_), declared_);
  if (!over_) emit readyRead();
}

void ScriptedReply::end(QNetworkReply::NetworkError error) {
  if (over_) return;
  // Set before any signal goes out, so that an abort() from a slot below returns at once.
  over_ = true;
  Headers kept;
  for (const auto& [name, value] : rawHeaderPairs())
    kept.emplace_back(name.toStdString(), value.toStdString());
  // Recorded before finished(), so that code woken by that signal finds the entry complete.
  board_->record_end(index_, std::move(kept));
  if (error != QNetworkReply::NoError) {
    setError(error, QStringLiteral("scripted failure"));
    emit errorOccurred(error);
  }
  // The state changes first, so slots already see the reply as finished. The finished signal comes
  // last, with no member touched after it.
  setFinished(true);
  emit readChannelFinished();
  emit finished();
}

}  // namespace services::http::scripted
