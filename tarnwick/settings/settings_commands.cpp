/*
 * Connects the table's help, language and settings buttons to their actions by filling three
 * handlers, replacing what they held. Each handler keeps its own copy of the hooks but only a
 * reference to the application state, which must therefore outlive the handlers.
 */
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/settings/help_popup.h>
#include <tarnwick/settings/language_switch.h>
#include <tarnwick/settings/settings_commands.h>
#include <tarnwick/settings/settings_popup.h>

namespace tarnwick::settings {

void add_settings_commands(screens::TableHandlers& handlers, shell::AppState& state,
                           const SettingsHooks& hooks) {
  handlers.open_help_popup = [&state, hooks](QObject*) { open_help_popup(state, hooks); };
  handlers.change_gui_language = [&state, hooks](QObject*) { change_gui_language(state, hooks); };
  handlers.open_settings_popup = [&state, hooks](QObject*) { open_settings_popup(state, hooks); };
}

}  // namespace tarnwick::settings
