#include <tarnwick/screens/table_handlers.h>
#include <uiclock/debounce.h>

namespace tarnwick::screens {

TableHandlers& table_handlers() {
  static TableHandlers handlers;
  return handlers;
}

void bind_command(QObject* button, TableHandlers::Command TableHandlers::*member, double seconds) {
  widgetry::bind_debounced_once(button, "on_release",
                                widgetry::DebouncedHandler1([member](QObject* instance) {
                                  const auto& handler = table_handlers().*member;
                                  if (handler) handler(instance);
                                }),
                                seconds);
}

}  // namespace tarnwick::screens
