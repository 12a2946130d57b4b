#include <services/backendlink/run_async.h>
#include <services/host/service_host.h>
#include <tarnlog/logger.h>
#include <tarnwick/app/round_server.h>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace tarnwick::app {

namespace {

// The hand-over between the host's worker and the round's thread.
struct CallState {
  std::mutex mutex;
  std::condition_variable_any ended;
  bool done = false;
  bool ran = false;
};

// Ends the wait when the job is destroyed: after it ran, or when the host's stop dropped it
// before it started.
struct CallEnd {
  explicit CallEnd(std::shared_ptr<CallState> s) : state(std::move(s)) {}
  CallEnd(const CallEnd&) = delete;
  CallEnd& operator=(const CallEnd&) = delete;
  ~CallEnd() {
    {
      std::lock_guard lock(state->mutex);
      state->done = true;
    }
    state->ended.notify_all();
  }

  std::shared_ptr<CallState> state;
};

}  // namespace

bool RoundServer::call(const std::stop_token& stop,
                       std::function<void(backendlink::Backendlink&)> call) {
  const std::shared_ptr<services::ServiceHost> host = app_.service_host;
  if (!host) return false;
  auto state = std::make_shared<CallState>();
  // The host outlives its running jobs, so the job may reach it by pointer.
  auto end = std::make_shared<CallEnd>(state);
  const bool queued = host->start_job([end, h = host.get(), call = std::move(call)] {
    backendlink::Backendlink* api = h->api_client();
    if (api == nullptr) return;
    try {
      call(*api);
      std::lock_guard lock(end->state->mutex);
      end->state->ran = true;
    } catch (const std::exception& e) {
      TARN_LOG_ERROR("A call of the round to the server failed: {}", e.what());
    }
  });
  end.reset();
  if (!queued) return false;
  std::unique_lock lock(state->mutex);
  return state->ended.wait(lock, stop, [&] { return state->done; }) && state->ran;
}

bool RoundServer::start(std::function<void(backendlink::Backendlink*)> call,
                        std::function<void()> done) {
  return backendlink::run_async([api = app_.api_client, call = std::move(call)] { call(api); },
                                std::move(done));
}

}  // namespace tarnwick::app
