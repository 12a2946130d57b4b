// A QNetworkReply that plays a scripted answer on its manager's thread, one step per event, as
// Qt's HTTP reply would deliver it: the head (status and reason attributes, raw headers with
// repeated names joined, metaDataChanged), a redirect offered through redirected() and followed
// on redirectAllowed(), the body as readyRead and downloadProgress per piece, Qt's error for the
// status, and finished. abort() ends it at once, as Qt's does.
#pragma once

#include <services/http/fuzz/scripted_answer.h>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cstddef>
#include <memory>

namespace services::http::scripted {

class ScriptedReply : public QNetworkReply {
 public:
  ScriptedReply(ScriptedAnswer answer, std::shared_ptr<ScriptBoard> board, std::size_t index,
                QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                bool body_resends, QObject* parent);

  void abort() override;
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* data, qint64 max_size) override;

 private:
  void next_step();  // queued, so every step runs from the event loop as Qt's would
  void step();
  void give_head(int status, const std::string& reason, const Headers& headers);
  void offer_redirect();
  void give_piece();
  void end(QNetworkReply::NetworkError error);

  ScriptedAnswer answer_;
  std::shared_ptr<ScriptBoard> board_;
  std::size_t index_;
  bool body_resends_;
  std::size_t hop_ = 0;      // redirects answered so far
  bool head_given_ = false;  // of the final answer
  std::size_t given_ = 0;    // bytes of the body handed over
  std::size_t piece_ = 0;    // pieces handed over
  bool waiting_ = false;     // for the client's word on a redirect
  bool over_ = false;
  QByteArray buffer_;  // handed over; read up to read_
  qint64 read_ = 0;
  qint64 declared_ = -1;  // the head's Content-Length, -1 when it has none
};

}  // namespace services::http::scripted
