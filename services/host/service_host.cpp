/*
 * Builds the HTTP client, token manager, token source and API client in order of dependency, and
 * runs background jobs on a thread pool. One mutex guards the flags and the part pointers, but
 * waiting for jobs and destroying parts happen outside it, so a job can still call the accessors
 * while stop() waits. Both stop() and the destructor end in destroy_parts(), which must not run
 * before the pool is idle.
 */
#include <services/host/service_host.h>
#include <tarnlog/logger.h>

#include <exception>
#include <stdexcept>

namespace services {

ServiceHost::ServiceHost(HostOptions options)
    : options_(std::move(options)), http_(std::make_shared<http::HttpClient>(options_.http)) {
  pool_.setMaxThreadCount(options_.max_jobs > 0 ? options_.max_jobs : 1);
  pool_.setObjectName(QStringLiteral("tarnwick-services"));
}

ServiceHost::~ServiceHost() {
  // stop() gives up after stop_wait. This second wait has no limit, because a running job may
  // still hold raw pointers to the parts.
  if (stop()) return;
  pool_.waitForDone();
  destroy_parts();
}

void ServiceHost::start_clients(ClientOptions options) {
  std::lock_guard lock(mutex_);
  if (stopping_ || clients_started_) {
    throw std::logic_error("the service clients start once, before the services stop");
  }
  credstore::Clock clock =
      options.clock ? options.clock : credstore::Clock(credstore::system_clock_seconds);
  // A given store wins: platform_name and folders are then not used.
  token_manager_ =
      options.store
          ? std::make_unique<credstore::Credstore>(options.api_base_url, http_,
                                                   std::move(options.store), std::move(clock))
          : std::make_unique<credstore::Credstore>(options.api_base_url, http_, options.folders,
                                                   options.platform_name, std::move(clock));
  token_source_ = std::make_unique<backendlink::CredstoreTokenSource>(*token_manager_);
  api_client_ = std::make_unique<backendlink::Backendlink>(options.api_base_url, *token_source_,
                                                           http_, options.language);
  clients_started_ = true;
}

http::HttpClient* ServiceHost::http() const {
  std::lock_guard lock(mutex_);
  return http_.get();
}

// Unlike the raw pointer from http(), this copy keeps the client alive after destroy_parts() drops
// the host's own reference.
std::shared_ptr<http::HttpClient> ServiceHost::shared_http() const {
  std::lock_guard lock(mutex_);
  return http_;
}

credstore::Credstore* ServiceHost::token_manager() const {
  std::lock_guard lock(mutex_);
  return token_manager_.get();
}

backendlink::Backendlink* ServiceHost::api_client() const {
  std::lock_guard lock(mutex_);
  return api_client_.get();
}

bool ServiceHost::start_job(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  if (stopping_) {
    TARN_LOG_WARN("A background call was refused: the services are stopping.");
    return false;
  }
  // Under the lock, so that stop() either sees the job queued or refuses it.
  pool_.start([job = std::move(job)] {
    // An exception that left a pool job would end the process, not just the job.
    try {
      job();
    } catch (const std::exception& e) {
      TARN_LOG_ERROR("A background job failed: {}", e.what());
    } catch (...) {
      TARN_LOG_ERROR("A background job failed");
    }
  });
  return true;
}

std::string ServiceHost::language() const {
  std::lock_guard lock(mutex_);
  return api_client_ ? api_client_->language() : "en";
}

bool ServiceHost::wait_for_jobs(std::chrono::milliseconds timeout) {
  return pool_.waitForDone(static_cast<int>(timeout.count()));
}

bool ServiceHost::stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

bool ServiceHost::stop() {
  std::shared_ptr<http::HttpClient> http;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // The copy keeps the client alive for the call made outside the lock. It is null when an
    // earlier stop() has already destroyed the parts.
    http = http_;
  }
  // The queue is emptied first, or a worker freed by the HTTP stop would pick up the next job.
  pool_.clear();
  if (http) http->stop();
  if (!pool_.waitForDone(static_cast<int>(options_.stop_wait.count()))) {
    TARN_LOG_ERROR(
        "The services did not stop within {} ms: {} background call(s) still run; their parts "
        "stay until they end.",
        options_.stop_wait.count(), pool_.activeThreadCount());
    return false;
  }
  destroy_parts();
  return true;
}

void ServiceHost::destroy_parts() {
  // Each part holds on to the next: the API client reads the token source, which reads the token
  // manager, and both send through the HTTP client.
  std::unique_ptr<backendlink::Backendlink> api;
  std::unique_ptr<backendlink::CredstoreTokenSource> source;
  std::unique_ptr<credstore::Credstore> tokens;
  std::shared_ptr<http::HttpClient> http;
  {
    // Only the pointers move under the lock. The destructors run after it is released, so one that
    // waits on a thread needing the host cannot deadlock. A second call moves nulls and does
    // nothing.
    std::lock_guard lock(mutex_);
    api = std::move(api_client_);
    source = std::move(token_source_);
    tokens = std::move(token_manager_);
    http = std::move(http_);
  }
  api.reset();
  source.reset();
  tokens.reset();
  http.reset();
}

}  // namespace services
