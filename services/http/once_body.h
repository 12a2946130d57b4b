// The body of a request that must reach the server at most once. Qt sends a request again when its
// connection closes before an answer; a body it cannot read a second time (with buffering turned
// off) makes that second send fail instead, so a rotated refresh token, a login or a saved round
// is never sent twice.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QNetworkRequest>

#include <string>

namespace services::http {

class OnceBody : public QIODevice {
 public:
  OnceBody(QByteArray data, QObject* parent);

  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;
  bool reset() override { return false; }  // read once, never again

 protected:
  qint64 readData(char* data, qint64 max_size) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray data_;
  qint64 at_ = 0;
};

// True for the methods a repeated send cannot harm.
bool is_idempotent_method(const std::string& method);

// Sets what a once-only body needs: its length up front, and no buffering behind the caller's back.
void prepare_once_request(QNetworkRequest& request, qint64 body_size);

}  // namespace services::http
