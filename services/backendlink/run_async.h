// Runs a blocking call (an API call, most often) on a worker thread and hands its result to the
// thread of the QCoreApplication (the GUI thread), queued, so no network call ever runs on the
// GUI thread and no nested event loop waits for one. Qt Core only: services link no widget.
#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace backendlink {

namespace detail {
// Runs `work` on the worker pool. An exception that escapes it is logged and ends the job.
void start_on_worker(std::function<void()> work);
// Queues `done` to the QCoreApplication's thread; dropped (with a log line) when there is none.
void post_to_app_thread(std::function<void()> done);
}  // namespace detail

// `on_done(result)` runs on the application's thread after `work()` has run on a worker; with a
// `context`, it is skipped when the context object has been deleted by then. `work` must not
// touch widgets. Call from the application's thread when a context is given (it is checked
// there).
template <class Work, class Done>
void run_async(Work work, Done on_done, QObject* context = nullptr) {
  using Result = std::invoke_result_t<Work&>;
  QPointer<QObject> guard(context);
  const bool guarded = context != nullptr;
  detail::start_on_worker([work = std::move(work), on_done = std::move(on_done), guard,
                           guarded]() mutable {
    if constexpr (std::is_void_v<Result>) {
      work();
      detail::post_to_app_thread([on_done = std::move(on_done), guard, guarded]() mutable {
        if (!guarded || guard) on_done();
      });
    } else {
      auto result = std::make_shared<Result>(work());
      detail::post_to_app_thread([on_done = std::move(on_done), result, guard, guarded]() mutable {
        if (!guarded || guard) on_done(std::move(*result));
      });
    }
  });
}

// Waits until every job started by run_async has finished its work (the shell calls it before
// the application object goes; tests call it to settle). False when the time ran out.
bool wait_for_async_calls(std::chrono::milliseconds timeout);

}  // namespace backendlink
