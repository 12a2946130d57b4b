// Runs a blocking call (an API call, most often) on a worker and hands its result to the GUI
// thread through schedule_once, so no network call runs on the GUI thread, no nested event loop
// waits for one, and the virtual clock drives the hand-over in tests. The jobs run on the service
// host of the process, which installs itself as the job runner; its stop refuses new jobs and
// waits for the running ones before anything they use is freed. Qt Core only.
#pragma once

#include <services/backendlink/answer_fields.h>
#include <services/backendlink/api_types.h>
#include <services/backendlink/localized_text.h>

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace backendlink {

// What runs the jobs: the service host.
class JobRunner {
 public:
  virtual ~JobRunner() = default;
  // Runs `job` on a worker; false, without running it, once the runner is stopping.
  virtual bool start_job(std::function<void()> job) = 0;
  // The language of the texts a failed job hands its caller ("en" or "zh-hans").
  virtual std::string language() const = 0;
  // Waits until every job started so far has ended; false when the time ran out.
  virtual bool wait_for_jobs(std::chrono::milliseconds timeout) = 0;
};

// Makes `runner` the one run_async uses; it is held weakly. Once a runner was installed and has
// gone, run_async refuses every job (nothing it would touch is left); set_job_runner({}) returns
// to the library's own pool, which tools and tests without a service host use.
void set_job_runner(std::weak_ptr<JobRunner> runner);

// What a caller receives when its work threw: the failure shape of the result type, so a screen
// waiting on a result always hears back. The offline response with the unexpected-error text, no
// value, the failure record, a message record with that text, false, or a value-initialised T.
template <class T>
T failed_result(const std::string& language) {
  const std::string text = get_localized_message("unexpected_error", language);
  if constexpr (std::is_same_v<T, ApiResponse>) {
    return make_offline_response(text);
  } else if constexpr (std::is_same_v<T, Json>) {
    // Called through a pointer of T's type, so the JSON type must be complete only where a
    // caller asks for a JSON result.
    return static_cast<T (*)(const std::string&)>(&failure_record)(text);
  } else if constexpr (std::is_same_v<T, MessageRecord>) {
    return MessageRecord{"", text};
  } else {
    static_assert(std::is_default_constructible_v<T>,
                  "run_async needs a failure value for this result type");
    return T{};
  }
}

namespace detail {
// Hands `job` to `runner`, or to the installed one when null; false (logged) when refused.
bool start_job(JobRunner* runner, std::function<void()> job);
std::string job_language(JobRunner* runner);
// Runs `fn` on the GUI thread through schedule_once.
void deliver(std::function<void()> fn);
// " (for <class> '<object name>')", or "" without a context: what the log lines name.
std::string context_text(const QObject* context);
// Run `fn`, logging an exception it throws; false when it threw.
bool run_work(const std::string& where, const std::function<void()>& fn);
void run_callback(const std::string& where, const std::function<void()>& fn);
}  // namespace detail

// `work()` runs on a worker of `runner` (the installed runner when null); `on_done(result)` runs
// on the GUI thread afterwards, skipped when `context` has been deleted by then. An exception
// thrown by `work` is logged and `on_done` receives failed_result; one thrown by `on_done` is
// logged and goes no further. False when the job was refused (the services are stopping): then
// nothing runs. `work` must not touch widgets; call it on the GUI thread when a context is given.
template <class Work, class Done>
bool run_async_on(JobRunner* runner, Work work, Done on_done, QObject* context = nullptr) {
  using Result = std::invoke_result_t<Work&>;
  QPointer<QObject> guard(context);
  const bool guarded = context != nullptr;
  std::string where = detail::context_text(context);
  std::string language = detail::job_language(runner);
  return detail::start_job(
      runner, [work = std::move(work), on_done = std::move(on_done), guard, guarded,
               where = std::move(where), language = std::move(language)]() mutable {
        if constexpr (std::is_void_v<Result>) {
          detail::run_work(where, [&work] { work(); });
          detail::deliver([on_done = std::move(on_done), guard, guarded, where]() mutable {
            if (guarded && !guard) return;
            detail::run_callback(where, [&on_done] { on_done(); });
          });
        } else {
          std::optional<Result> value;
          detail::run_work(where, [&work, &value] { value.emplace(work()); });
          auto result =
              std::make_shared<Result>(value ? std::move(*value) : failed_result<Result>(language));
          detail::deliver([on_done = std::move(on_done), result, guard, guarded, where]() mutable {
            if (guarded && !guard) return;
            detail::run_callback(where, [&on_done, &result] { on_done(std::move(*result)); });
          });
        }
      });
}

// The same on the installed runner: the way the program starts its background calls.
template <class Work, class Done>
bool run_async(Work work, Done on_done, QObject* context = nullptr) {
  return run_async_on(nullptr, std::move(work), std::move(on_done), context);
}

// Waits until every job of the installed runner, or of the library's own pool, has finished its
// work. False when the time ran out.
bool wait_for_async_calls(std::chrono::milliseconds timeout);

}  // namespace backendlink
