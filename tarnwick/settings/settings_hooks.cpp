/*
 * Finds the root of the table screen now shown and opens web links, through the caller's hook when
 * one is set and otherwise through the shell's browser opener.
 */
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/browser_opener.h>
#include <tarnwick/table/game_screen.h>

namespace tarnwick::settings {

table::GameScreen* shown_root(const table::ShownTable* shown) {
  return shown != nullptr ? shown->root() : nullptr;
}

void open_link(shell::AppState& app, const SettingsHooks& hooks, const std::string& url) {
  if (hooks.open_url) {
    hooks.open_url(url);
    return;
  }
  shell::BrowserDeps deps =
      shell::system_browser_deps(app.facts.PLAT_FORM, app.settings.get().language);
  // The root is looked up when a notice arrives, so it goes to the table shown then and is dropped
  // if there is none.
  deps.show_status = [shown = hooks.shown_table](const std::string& text) {
    if (table::GameScreen* root = shown_root(shown)) root->set_message(text);
  };
  shell::open_urls(url, deps);
}

}  // namespace tarnwick::settings
