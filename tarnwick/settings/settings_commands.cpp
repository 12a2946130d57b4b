#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/settings/help_popup.h>
#include <tarnwick/settings/language_switch.h>
#include <tarnwick/settings/settings_commands.h>
#include <tarnwick/settings/settings_popup.h>

namespace tarnwick::settings {

void add_settings_commands(screens::TableHandlers& handlers, const SettingsHooks& hooks) {
  handlers.open_help_popup = [hooks](QObject*) { open_help_popup(hooks); };
  handlers.change_gui_language = [hooks](QObject*) { change_gui_language(hooks); };
  handlers.open_settings_popup = [hooks](QObject*) { open_settings_popup(hooks); };
}

}  // namespace tarnwick::settings
