// The one owner of the service layer: the HTTP client, the token manager, the API client and the
// background jobs that call them. It starts the parts in order and hands them out; its stop refuses
// new jobs, ends the requests in flight at once, waits for the running jobs and only then destroys
// the parts, API client first and HTTP client last. A job never outlives what it uses: the parts
// stay while one runs, and the destructor joins the workers before they go. Qt Core and Network.
#pragma once

#include <services/backendlink/backendlink.h>
#include <services/backendlink/credstore_token_source.h>
#include <services/backendlink/run_async.h>
#include <services/credstore/credstore.h>
#include <services/http/http_client.h>

#include <QThreadPool>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace services {

struct HostOptions {
  http::Options http;                        // CA bundle and default time-out
  int max_jobs = 8;                          // background jobs running at once
  std::chrono::milliseconds stop_wait{500};  // how long stop() waits for the running jobs
};

struct ClientOptions {
  std::string api_base_url;
  std::string language = "en";  // of the API client: "en" or "zh-hans"
  // Chooses the token store: the platform name the application settled on at start-up.
  std::string platform_name;
  credstore::StoreFolders folders;
  std::unique_ptr<credstore::TokenStore> store;  // a given store instead of the platform's
  credstore::Clock clock;                        // empty: the system clock
};

class ServiceHost final : public backendlink::JobRunner {
 public:
  // Makes the HTTP client; nothing is sent.
  explicit ServiceHost(HostOptions options = {});
  // stop(); then, should jobs still run, waits for them before the parts go.
  ~ServiceHost() override;
  ServiceHost(const ServiceHost&) = delete;
  ServiceHost& operator=(const ServiceHost&) = delete;

  // The token manager (which loads the stored pair), then the API client over it. Once, before
  // stop(); throws std::logic_error otherwise.
  void start_clients(ClientOptions options);

  // The parts: null before they exist and once stop() has destroyed them.
  http::HttpClient* http() const;
  std::shared_ptr<http::HttpClient> shared_http() const;
  credstore::Credstore* token_manager() const;
  backendlink::Backendlink* api_client() const;

  // backendlink::run_async on this host.
  template <class Work, class Done>
  bool run_async(Work work, Done on_done, QObject* context = nullptr) {
    return backendlink::run_async_on(this, std::move(work), std::move(on_done), context);
  }

  bool start_job(std::function<void()> job) override;
  std::string language() const override;
  bool wait_for_jobs(std::chrono::milliseconds timeout) override;

  // Refuses new jobs, drops those not yet started, ends every request in flight with the HTTP
  // client's "stopped" result, and waits up to stop_wait for the running jobs. True when they all
  // ended: the parts are then destroyed. False (logged) when some still run: the parts stay for
  // them, and a later stop() or the destructor finishes the work. Idempotent; GUI thread.
  bool stop();
  bool stopping() const;

 private:
  void destroy_parts();

  const HostOptions options_;
  mutable std::mutex mutex_;  // the flags and the pointers below
  bool stopping_ = false;
  bool clients_started_ = false;
  std::shared_ptr<http::HttpClient> http_;
  std::unique_ptr<credstore::Credstore> token_manager_;
  std::unique_ptr<backendlink::CredstoreTokenSource> token_source_;
  std::unique_ptr<backendlink::Backendlink> api_client_;
  // Last, so that it is destroyed first: its destructor joins the workers.
  QThreadPool pool_;
};

}  // namespace services
