/*
 * Wraps each handler in a one-argument callable and binds it, debounced, to the button's release.
 * Whether there is anything to call is decided at the release, not at binding.
 */
#include <tarnwick/screens/table_handlers.h>
#include <uiclock/debounce.h>

#include <QPointer>

namespace tarnwick::screens {

void bind_command(QObject* button, TableHandlers::Command handler, double seconds) {
  uiclock::bind_debounced_once(
      button, "on_release",
      uiclock::DebouncedHandler1([handler = std::move(handler)](QObject* instance) {
        if (handler) handler(instance);
      }),
      seconds);
}

void bind_root_command(QObject* button, table::GameScreen& root, TableHandlers::RootCommand handler,
                       double seconds) {
  uiclock::bind_debounced_once(
      button, "on_release",
      uiclock::DebouncedHandler1([target = QPointer<table::GameScreen>(&root),
                                  handler = std::move(handler)](QObject* instance) {
        // The QPointer turns null once the root is destroyed, so a later release calls nothing
        // instead of reaching a dead table.
        if (handler && target) handler(*target, instance);
      }),
      seconds);
}

}  // namespace tarnwick::screens
