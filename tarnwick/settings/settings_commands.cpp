#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/settings/help_popup.h>
#include <tarnwick/settings/language_switch.h>
#include <tarnwick/settings/settings_commands.h>
#include <tarnwick/settings/settings_popup.h>

namespace tarnwick::settings {

void add_settings_commands(screens::TableHandlers& handlers) {
  handlers.open_help_popup = [](QObject* instance) { open_help_popup(instance); };
  handlers.change_gui_language = change_gui_language;
  handlers.open_settings_popup = [](QObject* instance) { open_settings_popup(instance); };
}

}  // namespace tarnwick::settings
