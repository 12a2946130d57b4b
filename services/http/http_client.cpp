#include <services/http/http_client.h>
#include <services/http/url_policy.h>
#include <tarnlog/logger.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <future>
#include <map>
#include <mutex>

namespace services::http {

namespace {

using Clock = std::chrono::steady_clock;

// How long a caller waits beyond the request's own time-out before giving up on the worker.
constexpr std::chrono::milliseconds WORKER_GRACE{5000};

struct Job {
  Request request;
  std::promise<Response> promise;
  Clock::time_point started = Clock::now();
  // Touched on the worker thread only.
  bool timed_out = false;
  bool redirect_refused = false;
  bool stopped = false;
};

Response failed(Failure kind, std::string reason) {
  Response response;
  response.failure = kind;
  response.error = std::move(reason);
  return response;
}

// Qt's own error texts quote the URL (query included), so replies carry these short reasons.
Response network_failure(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
      return failed(Failure::network, "connection refused");
    case QNetworkReply::RemoteHostClosedError:
      return failed(Failure::network, "connection closed by the server");
    case QNetworkReply::HostNotFoundError:
      return failed(Failure::network, "host not found");
    case QNetworkReply::TimeoutError:
      return failed(Failure::timeout, "timed out");
    case QNetworkReply::OperationCanceledError:
      return failed(Failure::network, "request cancelled");
    case QNetworkReply::SslHandshakeFailedError:
      return failed(Failure::tls, "TLS handshake or certificate verification failed");
    default:
      return failed(Failure::network, "network error " + std::to_string(static_cast<int>(error)));
  }
}

// Errors in 1..199 are transport or proxy failures; above that Qt merely classifies an HTTP status.
bool is_transport_error(QNetworkReply::NetworkError error) {
  const int code = static_cast<int>(error);
  return code >= 1 && code < 200;
}

std::string log_path(const std::string& url) {
  return QUrl(QString::fromStdString(url)).path().toStdString();
}

long long elapsed_ms(const Job& job) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - job.started).count();
}

}  // namespace

class HttpClient::Worker {
 public:
  explicit Worker(Options options) : options_(std::move(options)) {}

  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
      if (!started_) return;
    }
    // Every job posted before stopped_ was set is started before this runs, so none is lost.
    QMetaObject::invokeMethod(
        context_, [this] { abort_all(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
  }

  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  Response send(const Request& request) {
    if (QThread::currentThread() == &thread_) {
      return failed(Failure::bad_request, "blocking call on the HTTP worker thread");
    }
    if (const std::string why = url_refusal(request.url); !why.empty()) {
      TARN_LOG_WARN("HTTP {} {} refused: {}", request.method, log_path(request.url), why);
      return failed(Failure::bad_request, why);
    }
    auto job = std::make_shared<Job>();
    job->request = request;
    if (job->request.timeout.count() <= 0) job->request.timeout = options_.default_timeout;
    auto answer = job->promise.get_future();
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return failed(Failure::network, "HTTP client stopped");
      if (!started_ && !start_worker()) {
        TARN_LOG_ERROR("HTTP {} {} failed: the process has no QCoreApplication", request.method,
                       log_path(request.url));
        return failed(Failure::network, "no QCoreApplication in the process");
      }
      QMetaObject::invokeMethod(
          context_, [this, job] { start(job); }, Qt::QueuedConnection);
    }
    if (answer.wait_for(job->request.timeout + WORKER_GRACE) != std::future_status::ready) {
      return failed(Failure::timeout, "timed out");
    }
    return answer.get();
  }

  void set_ca_bundle(const std::string& path) {
    std::lock_guard lock(mutex_);
    options_.ca_bundle_path = path;
  }

 private:
  // Qt delivers no event, on any thread, while the process has no QCoreApplication, so the worker
  // starts with the first request made once one exists. Called with mutex_ held.
  bool start_worker() {
    if (QCoreApplication::instance() == nullptr) return false;
    auto context = std::make_unique<QObject>();
    context->moveToThread(&thread_);
    // The context (and the manager, its child) is deleted on the worker thread as it ends.
    QObject::connect(&thread_, &QThread::finished, context.get(), &QObject::deleteLater);
    context_ = context.release();
    thread_.setObjectName(QStringLiteral("tarnwick-http"));
    thread_.start();
    QMetaObject::invokeMethod(
        context_, [this] { manager_ = new QNetworkAccessManager(context_); },
        Qt::BlockingQueuedConnection);
    started_ = true;
    return true;
  }

  // Worker thread. False (with the reason) when the configured CA bundle holds no certificate:
  // falling back to the system's CAs would silently widen whom we trust. A plain-http request
  // trusts no certificate at all, so the bundle is read only for the first https one.
  bool ssl_configuration(bool https, QSslConfiguration& out, std::string& reason) {
    if (!https) {
      out = QSslConfiguration::defaultConfiguration();
      out.setPeerVerifyMode(QSslSocket::VerifyPeer);
      out.setCaCertificates({});
      return true;
    }
    std::string path;
    {
      std::lock_guard lock(mutex_);
      path = options_.ca_bundle_path;
    }
    if (path != active_ca_path_) {
      // Qt keeps connections per host whatever their TLS settings were, so a new bundle must not
      // ride on a connection verified under the old one.
      manager_->clearConnectionCache();
      ca_certificates_ =
          path.empty() ? QList<QSslCertificate>{}
                       : QSslCertificate::fromPath(QString::fromStdString(path), QSsl::Pem,
                                                   QSslCertificate::PatternSyntax::FixedString);
      active_ca_path_ = path;
    }
    out = QSslConfiguration::defaultConfiguration();
    out.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (path.empty()) return true;
    if (ca_certificates_.isEmpty()) {
      reason = "CA bundle holds no certificate";
      return false;
    }
    out.setCaCertificates(ca_certificates_);
    return true;
  }

  void start(const std::shared_ptr<Job>& job) {
    const Request& request = job->request;
    QNetworkRequest q(QUrl(QString::fromStdString(request.url)));
    for (const auto& [name, value] : request.headers) {
      q.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    q.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   QNetworkRequest::UserVerifiedRedirectPolicy);
    // Every call stands alone: no cookie is kept or sent behind the caller's back.
    q.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    q.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QSslConfiguration ssl;
    std::string reason;
    if (!ssl_configuration(q.url().scheme() == QStringLiteral("https"), ssl, reason)) {
      TARN_LOG_WARN("HTTP {} {} failed: {}", request.method, log_path(request.url), reason);
      job->promise.set_value(failed(Failure::tls, reason));
      return;
    }
    q.setSslConfiguration(ssl);

    QNetworkReply* reply = manager_->sendCustomRequest(q, QByteArray::fromStdString(request.method),
                                                       QByteArray::fromStdString(request.body));
    pending_[reply] = job;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [job, reply](const QUrl& to) {
      if (url_refusal(to.toString().toStdString()).empty()) {
        emit reply->redirectAllowed();
      } else {
        job->redirect_refused = true;
        reply->abort();
      }
    });
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [job, reply] {
      job->timed_out = true;
      reply->abort();
    });
    timer->start(request.timeout);
    QObject::connect(reply, &QNetworkReply::finished, context_, [this, reply] { finish(reply); });
  }

  void finish(QNetworkReply* reply) {
    const auto it = pending_.find(reply);
    if (it == pending_.end()) return;
    const std::shared_ptr<Job> job = it->second;
    pending_.erase(it);
    reply->deleteLater();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    Response response;
    if (job->timed_out) {
      response = failed(Failure::timeout, "timed out");
    } else if (job->stopped) {
      response = failed(Failure::network, "HTTP client stopped");
    } else if (job->redirect_refused) {
      response = failed(Failure::bad_request, "redirect to a refused URL");
    } else if (status.isValid() && !is_transport_error(reply->error())) {
      response.status = status.toInt();
      response.body = reply->readAll().toStdString();
      for (const auto& [name, value] : reply->rawHeaderPairs()) {
        response.headers.emplace_back(name.toStdString(), value.toStdString());
      }
    } else {
      response = network_failure(reply->error());
    }
    const std::string path = log_path(job->request.url);
    if (response.answered()) {
      TARN_LOG_DEBUG("HTTP {} {} -> {} in {} ms", job->request.method, path, response.status,
                     elapsed_ms(*job));
    } else {
      TARN_LOG_WARN("HTTP {} {} failed: {} after {} ms", job->request.method, path, response.error,
                    elapsed_ms(*job));
    }
    job->promise.set_value(std::move(response));
  }

  void abort_all() {
    std::vector<QNetworkReply*> replies;
    for (const auto& [reply, job] : pending_) {
      job->stopped = true;
      replies.push_back(reply);
    }
    for (QNetworkReply* reply : replies) reply->abort();
    // abort() normally finishes the reply at once; answer whatever is left ourselves.
    for (QNetworkReply* reply : replies) finish(reply);
  }

  Options options_;  // ca_bundle_path guarded by mutex_
  std::mutex mutex_;
  bool started_ = false;  // guarded by mutex_
  bool stopped_ = false;  // guarded by mutex_
  QThread thread_;
  QObject* context_ = nullptr;                              // lives on thread_
  QNetworkAccessManager* manager_ = nullptr;                // child of context_
  std::map<QNetworkReply*, std::shared_ptr<Job>> pending_;  // worker thread only
  std::string active_ca_path_;                              // worker thread only
  QList<QSslCertificate> ca_certificates_;                  // worker thread only
};

HttpClient::HttpClient(Options options) : worker_(std::make_unique<Worker>(std::move(options))) {}

HttpClient::~HttpClient() = default;

Response HttpClient::send(const Request& request) { return worker_->send(request); }

void HttpClient::set_ca_bundle(const std::string& path) { worker_->set_ca_bundle(path); }

}  // namespace services::http
