/*
 * Runs work inline on the application's thread, or when no application object exists; otherwise
 * queues it on the GUI clock with zero delay.
 */
#include <tarnwick/table/gui_thread.h>
#include <uiclock/schedule_once.h>

#include <QCoreApplication>
#include <QThread>

namespace tarnwick::table {

bool on_gui_thread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app == nullptr || QThread::currentThread() == app->thread();
}

void on_gui(std::function<void()> work) {
  if (on_gui_thread()) {
    work();
  } else {
    uiclock::schedule_once(std::move(work), 0.0);
  }
}

}  // namespace tarnwick::table
