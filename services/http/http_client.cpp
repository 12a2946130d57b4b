#include <services/http/http_client.h>
#include <services/http/once_body.h>
#include <services/http/read_ahead_limit.h>
#include <services/http/redirect_follow.h>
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

#include <atomic>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace services::http {

namespace {

using Clock = std::chrono::steady_clock;

// How long a caller waits beyond the request's own time-out before giving up on the worker.
constexpr std::chrono::milliseconds WORKER_GRACE{5000};
// How long a connection of the once-only requests stays open after its last answer: below the
// idle time-out of any common server, so a kept connection is seldom one the server has closed.
constexpr int ONCE_CONNECTION_IDLE_SECONDS = 1;
// What Qt may hold of a capped answer before this thread has read it.
constexpr std::size_t STREAM_BUFFER_BYTES = 256 * 1024;
// Past these a redirect chain is a loop; Qt would hand back the last head it read as the answer.
constexpr int MAX_REDIRECTS = 10;
// Qt's network thread deletes a finished call's objects through events it posts to itself, and a
// followed redirect drops the net that deletes them as the thread ends: a manager deleted right
// after such a call would end its thread with those events queued. Ample time to run them.
constexpr std::chrono::milliseconds REDIRECT_SETTLE{300};

struct Job {
  Request request;
  std::function<void(Response)> deliver;  // called once, by Worker::settle
  std::atomic<bool> settled{false};
  Clock::time_point started = Clock::now();
  // Touched on the worker thread only.
  bool timed_out = false;
  bool stopped = false;
  bool too_large = false;
  bool redirected = false;
  int redirects = 0;
  std::string body;            // read so far, when the request has a size cap
  std::string refused_origin;  // where a refused redirect pointed
};

Response failed(Failure kind, std::string reason) {
  Response response;
  response.failure = kind;
  response.error = std::move(reason);
  return response;
}

Response stopped_response() { return failed(Failure::stopped, "HTTP client stopped"); }

// Qt's own error texts quote the URL (query included), so replies carry these short reasons.
Response network_failure(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
      return failed(Failure::network, "connection refused");
    case QNetworkReply::RemoteHostClosedError:
      return failed(Failure::network, "connection closed by the server");
    case QNetworkReply::ContentReSendError:
      // Qt would have sent a once-only request again.
      return failed(Failure::network, "connection closed by the server before an answer");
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

// Scheme, host and port only: the path and query of a redirect may carry anything.
std::string origin_text(const QUrl& url) {
  return url
      .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
      .toString()
      .toStdString();
}

long long elapsed_ms(const Job& job) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - job.started).count();
}

// A thread that deletes the objects it was handed on itself, as its event loop ends: Qt objects
// with timers (the network manager has some) may only be destroyed on their own thread, and once
// the application has gone no deferred delete would ever run.
class OwningThread : public QThread {
 public:
  void adopt(std::unique_ptr<QObject> object) { owned_ = std::move(object); }

 protected:
  void run() override {
    exec();
    owned_.reset();
  }

 private:
  std::unique_ptr<QObject> owned_;
};

// A once-only request is not sent again for a 307 or 308, which Qt then hands back as the answer:
// the caller gets the refusal it would have had for that redirect instead.
std::string unfollowed_redirect(const Request& request, const QVariant& status,
                                const QNetworkReply& reply) {
  if (is_idempotent_method(request.method) || !status.isValid()) return {};
  const int code = status.toInt();
  if ((code != 307 && code != 308) || !reply.hasRawHeader("Location")) return {};
  const QUrl from(QString::fromStdString(request.url));
  const QUrl target = from.resolved(QUrl::fromEncoded(reply.rawHeader("Location")));
  if (!same_origin(request.url, target.toString().toStdString())) {
    return "redirect to another host refused (" + origin_text(target) + ")";
  }
  return "a redirect that would send the request again was not followed";
}

// Qt sends a GET again when the server closes in the middle of the body, and may then count the
// bytes of both tries towards the declared length: a body that is not the length its head
// declared (when it came as it was sent, not compressed) is no answer.
bool cut_short(const Request& request, const QNetworkReply& reply, const Response& response) {
  if (request.method == "HEAD" || response.status == 204 || response.status == 304) return false;
  if (!reply.rawHeader("Content-Encoding").isEmpty()) return false;
  bool ok = false;
  const qlonglong declared = reply.rawHeader("Content-Length").trimmed().toLongLong(&ok);
  return ok && declared != static_cast<qlonglong>(response.body.size());
}

// A blocking call there would freeze every widget for up to the time-out.
bool on_gui_thread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && app->inherits("QGuiApplication") &&
         QThread::currentThread() == app->thread();
}

}  // namespace

class HttpClient::Worker {
 public:
  explicit Worker(Options options) : options_(std::move(options)) {
    std::lock_guard lock(registry_mutex_);
    registry_.insert(this);
  }

  ~Worker() {
    stop();
    std::lock_guard lock(registry_mutex_);
    registry_.erase(this);
  }

  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  Response send(const Request& request) {
    if (QThread::currentThread() == &thread_) {
      return failed(Failure::bad_request, "blocking call on the HTTP worker thread");
    }
    if (on_gui_thread()) {
      TARN_LOG_ERROR("HTTP {} {} refused: a blocking call on the GUI thread", request.method,
                     log_path(request.url));
      return failed(Failure::bad_request, "blocking HTTP call on the GUI thread");
    }
    auto promise = std::make_shared<std::promise<Response>>();
    auto answer = promise->get_future();
    const std::shared_ptr<Job> job =
        post(request, [promise](Response r) { promise->set_value(std::move(r)); });
    if (answer.wait_for(job->request.timeout + WORKER_GRACE) != std::future_status::ready) {
      settle(job, failed(Failure::timeout, "timed out"));
    }
    return answer.get();
  }

  void send_async(const Request& request, std::function<void(Response)> on_done) {
    post(request, [on_done = std::move(on_done)](Response r) {
      if (on_done) on_done(std::move(r));
    });
  }

  void set_ca_bundle(const std::string& path) {
    std::lock_guard lock(mutex_);
    options_.ca_bundle_path = path;
  }

  void stop() {
    std::vector<std::shared_ptr<Job>> live;
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
      live.assign(live_.begin(), live_.end());
    }
    // Answered here, not by the worker, so no caller waits on a thread that might not run.
    for (const auto& job : live) settle(job, stopped_response());
    std::lock_guard joining(join_mutex_);
    {
      std::lock_guard lock(mutex_);
      if (!started_ || joined_) return;
    }
    // Every job posted before stopped_ was set is started before this runs, so none is lost.
    if (QCoreApplication::instance() != nullptr && context_ != nullptr) drop_manager();
    thread_.quit();
    thread_.wait();
    std::lock_guard lock(mutex_);
    joined_ = true;
  }

 private:
  // Registers the job and hands it to the worker thread; a job refused at once is settled here.
  std::shared_ptr<Job> post(const Request& request, std::function<void(Response)> deliver) {
    auto job = std::make_shared<Job>();
    job->request = request;
    job->deliver = std::move(deliver);
    if (job->request.timeout.count() <= 0) job->request.timeout = options_.default_timeout;
    std::optional<Response> refusal;
    if (const std::string why = url_refusal(request.url); !why.empty()) {
      TARN_LOG_WARN("HTTP {} {} refused: {}", request.method, log_path(request.url), why);
      refusal = failed(Failure::bad_request, why);
    } else {
      std::lock_guard lock(mutex_);
      if (stopped_) {
        refusal = stopped_response();
      } else if (QCoreApplication::instance() == nullptr || (!started_ && !start_worker())) {
        TARN_LOG_ERROR("HTTP {} {} failed: the process has no QCoreApplication", request.method,
                       log_path(request.url));
        refusal = failed(Failure::network, "no QCoreApplication in the process");
      } else {
        live_.insert(job);
        QMetaObject::invokeMethod(
            context_, [this, job] { start(job); }, Qt::QueuedConnection);
      }
    }
    if (refusal) settle(job, std::move(*refusal));
    return job;
  }

  // The one delivery of a job's answer, from whichever thread gets there first.
  void settle(const std::shared_ptr<Job>& job, Response response) {
    if (job->settled.exchange(true)) return;
    {
      std::lock_guard lock(mutex_);
      live_.erase(job);
    }
    try {
      job->deliver(std::move(response));
    } catch (const std::exception& e) {
      TARN_LOG_ERROR("HTTP {} {}: the answer's handler failed: {}", job->request.method,
                     log_path(job->request.url), e.what());
    } catch (...) {
      TARN_LOG_ERROR("HTTP {} {}: the answer's handler failed", job->request.method,
                     log_path(job->request.url));
    }
  }

  // Qt delivers no event, on any thread, while the process has no QCoreApplication, so the worker
  // starts with the first request made once one exists. Called with mutex_ held.
  bool start_worker() {
    if (QCoreApplication::instance() == nullptr) return false;
    auto context = std::make_unique<QObject>();
    context->moveToThread(&thread_);
    context_ = context.get();
    thread_.adopt(std::move(context));
    thread_.setObjectName(QStringLiteral("tarnwick-http"));
    thread_.start();
    QMetaObject::invokeMethod(
        context_, [this] { make_manager(); }, Qt::BlockingQueuedConnection);
    started_ = true;
    return true;
  }

  // Worker thread. The network manager keeps objects on Qt's own threads that are freed only
  // while the application exists, so each manager is let go of before the application goes.
  void make_manager() {
    const auto make = [this] {
      return options_.network_manager ? options_.network_manager(context_)
                                      : new QNetworkAccessManager(context_);
    };
    manager_ = make();
    once_manager_ = make();
    std::lock_guard lock(registry_mutex_);
    if (release_routine_for_ != QCoreApplication::instance()) {
      qAddPostRoutine(&Worker::release_all);  // run by the application's destructor, once
      release_routine_for_ = QCoreApplication::instance();
    }
  }

  // The application is being destroyed (it still exists): every worker ends its calls and
  // deletes its network manager; a later application gets a new one with its first call.
  static void release_all() {
    std::lock_guard lock(registry_mutex_);
    release_routine_for_ = nullptr;
    for (Worker* worker : registry_) worker->release_network();
  }

  void release_network() {
    std::lock_guard joining(join_mutex_);
    {
      std::lock_guard lock(mutex_);
      if (!started_ || joined_ || context_ == nullptr) return;
    }
    drop_manager();
  }

  // The worker thread ends every call and deletes the network manager; the caller waits for it.
  void drop_manager() {
    QMetaObject::invokeMethod(
        context_,
        [this] {
          abort_all();
          settle_after_redirect();
          delete manager_;
          manager_ = nullptr;
          delete once_manager_;
          once_manager_ = nullptr;
        },
        Qt::BlockingQueuedConnection);
  }

  // Worker thread. Waits, when a call of this manager followed a redirect, until Qt's network
  // thread has had the time to delete that call's objects.
  void settle_after_redirect() {
    if (!redirect_finished_) return;
    const auto left = *redirect_finished_ + REDIRECT_SETTLE - Clock::now();
    if (left > Clock::duration::zero()) std::this_thread::sleep_for(left);
    redirect_finished_.reset();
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
      settle_after_redirect();  // the cache's clearing ends Qt's network thread too
      manager_->clearConnectionCache();
      once_manager_->clearConnectionCache();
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
    if (job->settled.load()) return;          // stopped or given up meanwhile
    if (manager_ == nullptr) make_manager();  // the application that had one has gone
    const Request& request = job->request;
    const QUrl url(QString::fromStdString(request.url));
    QNetworkRequest q(url);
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
      settle(job, failed(Failure::tls, reason));
      return;
    }
    q.setSslConfiguration(ssl);
    // HTTP/2 acknowledges an answer's data as it arrives, whoever reads it: a capped answer comes
    // over HTTP/1.1, which leaves it in the socket until it is read.
    if (request.max_body_bytes > 0) q.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    QNetworkReply* reply = nullptr;
    if (is_idempotent_method(request.method)) {
      reply = manager_->sendCustomRequest(q, QByteArray::fromStdString(request.method),
                                          QByteArray::fromStdString(request.body));
    } else {
      // Connections of their own, kept only briefly after an answer: Qt would send the request
      // again on a kept connection the server has closed meanwhile, which the once-only body
      // turns into a failure, so only a connection that has just answered (and that no server
      // would have timed out yet) is used again, and a later request pays a new one.
      prepare_once_request(q, static_cast<qint64>(request.body.size()));
      q.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute,
                     ONCE_CONNECTION_IDLE_SECONDS);
      auto* body = new OnceBody(QByteArray::fromStdString(request.body), context_);
      reply = once_manager_->sendCustomRequest(q, QByteArray::fromStdString(request.method), body);
      body->setParent(reply);
    }
    pending_[reply] = job;
    // Another origin would receive the headers (the token) and, on 307/308, the body (a password),
    // and its answer would be taken for this server's.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [job, reply, url](const QUrl& to) {
      const QUrl target = url.resolved(to);
      const std::string text = target.toString().toStdString();
      if (++job->redirects > MAX_REDIRECTS) {
        reply->abort();
      } else if (same_origin(job->request.url, text) && url_refusal(text).empty()) {
        job->redirected = true;
        job->body.clear();
        follow_redirect(*reply);
      } else {
        job->refused_origin = origin_text(target);
        reply->abort();
      }
    });
    if (request.max_body_bytes > 0) {
      // Read as it arrives, with a small buffer, so Qt stops taking from the socket while this
      // thread is behind and an endless answer is cut at the cap instead of held whole.
      limit_read_ahead(*reply, static_cast<qint64>(STREAM_BUFFER_BYTES));
      const auto over_cap = [job, reply](qint64 bytes) {
        if (bytes <= static_cast<qint64>(job->request.max_body_bytes)) return false;
        job->too_large = true;
        job->body.clear();
        reply->abort();
        return true;
      };
      QObject::connect(reply, &QNetworkReply::readyRead, reply, [job, reply, over_cap] {
        if (job->too_large) return;
        job->body += reply->readAll().toStdString();
        over_cap(static_cast<qint64>(job->body.size()));
      });
      // A declared length over the cap ends the answer as soon as its head is read, before Qt's
      // network thread has taken any of the body.
      QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, over_cap] {
        bool known = false;
        const qint64 declared =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known) over_cap(declared);
      });
      QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                       [over_cap](qint64, qint64 total) { over_cap(total); });
    }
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
    // A redirect followed while other calls were in flight dropped their objects' net too.
    if (job->redirected || redirect_finished_) redirect_finished_ = Clock::now();

    const Request& request = job->request;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    Response response;
    if (job->timed_out) {
      response = failed(Failure::timeout, "timed out");
    } else if (job->stopped) {
      response = stopped_response();
    } else if (!job->refused_origin.empty()) {
      response = failed(Failure::bad_request,
                        "redirect to another host refused (" + job->refused_origin + ")");
    } else if (job->too_large) {
      response = failed(Failure::too_large,
                        "answer larger than " + std::to_string(request.max_body_bytes) + " bytes");
    } else if (job->redirects > MAX_REDIRECTS ||
               reply->error() == QNetworkReply::TooManyRedirectsError ||
               (job->redirected && status.isValid() && status.toInt() < 200)) {
      // Qt may end a redirect loop with an interim status (100) as if it were the answer.
      response = failed(Failure::network, "too many redirects");
    } else if (status.isValid() && status.toInt() < 200) {
      response = failed(Failure::network, "an interim answer and no final one");
    } else if (const std::string why = unfollowed_redirect(request, status, *reply); !why.empty()) {
      response = failed(Failure::bad_request, why);
    } else if (status.isValid() && !is_transport_error(reply->error())) {
      response.status = status.toInt();
      response.redirected = job->redirected;
      response.body = std::move(job->body) + reply->readAll().toStdString();
      if (request.max_body_bytes > 0 && response.body.size() > request.max_body_bytes) {
        response =
            failed(Failure::too_large,
                   "answer larger than " + std::to_string(request.max_body_bytes) + " bytes");
      } else if (cut_short(request, *reply, response)) {
        response = failed(Failure::network, "the answer was cut short");
      } else {
        for (const auto& [name, value] : reply->rawHeaderPairs()) {
          response.headers.emplace_back(name.toStdString(), value.toStdString());
        }
      }
    } else {
      response = network_failure(reply->error());
    }
    const std::string path = log_path(request.url);
    if (response.answered()) {
      TARN_LOG_DEBUG("HTTP {} {} -> {} in {} ms", request.method, path, response.status,
                     elapsed_ms(*job));
    } else {
      TARN_LOG_WARN("HTTP {} {} failed: {} after {} ms", request.method, path, response.error,
                    elapsed_ms(*job));
    }
    settle(job, std::move(response));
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
  std::mutex join_mutex_;                // one stop() joins the thread
  bool started_ = false;                 // guarded by mutex_
  bool stopped_ = false;                 // guarded by mutex_
  bool joined_ = false;                  // guarded by mutex_
  std::set<std::shared_ptr<Job>> live_;  // posted, not yet settled; guarded by mutex_
  OwningThread thread_;
  QObject* context_ = nullptr;                              // lives on thread_, owned by it
  QNetworkAccessManager* manager_ = nullptr;                // child of context_
  QNetworkAccessManager* once_manager_ = nullptr;           // once-only requests; child too
  std::map<QNetworkReply*, std::shared_ptr<Job>> pending_;  // worker thread only
  std::string active_ca_path_;                              // worker thread only
  std::optional<Clock::time_point> redirect_finished_;      // worker thread only
  QList<QSslCertificate> ca_certificates_;                  // worker thread only

  static inline std::mutex registry_mutex_;
  static inline std::set<Worker*> registry_;                             // every live worker
  static inline const QCoreApplication* release_routine_for_ = nullptr;  // registry_mutex_
};

HttpClient::HttpClient(Options options) : worker_(std::make_unique<Worker>(std::move(options))) {}

HttpClient::~HttpClient() = default;

Response HttpClient::send(const Request& request) { return worker_->send(request); }

void HttpClient::send_async(const Request& request, std::function<void(Response)> on_done) {
  worker_->send_async(request, std::move(on_done));
}

void HttpClient::stop() { worker_->stop(); }

void HttpClient::set_ca_bundle(const std::string& path) { worker_->set_ca_bundle(path); }

}  // namespace services::http
