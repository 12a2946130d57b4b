/*
 * Writes the settings record to storage and lists the table screens that a settings change has to
 * reach. Storing reports failure by its return value, so callers need not handle the storage's
 * standard exceptions.
 */
#include <tarnlog/logger.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/settings/settings_store.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/table_screen.h>

namespace tarnwick::settings {

bool store_params(shell::AppState& app, const shell::SettingsRecord& params) {
  // Without storage nothing is written, and the caller gets the same false as after a failed
  // write.
  if (!app.storage) {
    TARN_LOG_WARN("No settings file is set up; the settings are kept for this run only.");
    return false;
  }
  try {
    app.storage->save_params(params.record());
    return true;
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("The settings could not be stored: {}", e.what());
    return false;
  }
}

std::vector<table::GameScreen*> table_roots(const SettingsHooks& hooks) {
  std::vector<table::GameScreen*> roots;
  const table::ShownTable* shown = hooks.shown_table;
  table::TableScreen* current = shown != nullptr ? shown->screen() : nullptr;
  if (current == nullptr) return roots;
  if (current->root != nullptr) roots.push_back(current->root);
  QWidget* manager = current->parentWidget();
  if (manager == nullptr) return roots;
  // Only direct children of the current screen's parent count, so table screens nested deeper are
  // left out. The current screen is skipped because its root already went in first, and screens
  // without a root are passed over.
  for (auto* screen : manager->findChildren<table::TableScreen*>(Qt::FindDirectChildrenOnly)) {
    if (screen != current && screen->root != nullptr) roots.push_back(screen->root);
  }
  return roots;
}

}  // namespace tarnwick::settings
