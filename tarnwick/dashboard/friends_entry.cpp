/*
 * Opens the friends panel in two steps: a short timer lets a given popup close first, then the
 * panel is built and laid over the table. The request is put together when the timer fires, so it
 * reflects the settings and the table shown at that moment. A missing table, a missing factory, an
 * exception and a null panel all end in the same message to the user.
 */
#include <tarnlog/logger.h>
#include <tarnwick/dashboard/dashboard.h>
#include <tarnwick/dashboard/friends_entry.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <uiclock/schedule_once.h>
#include <widgetry/font_family.h>
#include <widgetry/hints.h>
#include <widgetry/popup.h>

namespace tarnwick::dashboard {

void initialize_friend_panel(shell::AppState& state, const DashboardHooks& hooks,
                             widgetry::Popup* popup) {
  if (popup != nullptr) popup->dismiss();
  // The hooks are copied into the timer's callback, but the state is held by reference and must
  // still exist when it fires.
  uiclock::schedule_once([&state, hooks] { on_open_friend_panel(state, hooks); },
                         FRIENDS_PANEL_DELAY);
}

void on_open_friend_panel(shell::AppState& app, const DashboardHooks& hooks) {
  const shell::Settings settings = app.settings.get();
  const bool chinese = settings.language == "CHN";
  table::GameScreen* root = settings::shown_root(hooks.shown_table);
  const auto& make = hooks.make_friends_panel;
  if (root == nullptr || !make) {
    TARN_LOG_WARN("The friends panel cannot be opened: {}",
                  root == nullptr ? "no table is shown" : "no panel factory");
    show_message(hooks, texts::FRIENDS_UNAVAILABLE.in(chinese));
    return;
  }
  FriendsPanelRequest request;
  request.language = settings.language;
  // Without a stored nickname the request keeps its default my_nickname.
  if (const auto nickname = settings.params.nickname()) request.my_nickname = *nickname;
  // The family the interface font file was installed as: a file name is no family.
  request.font_name = widgetry::default_font_family();
  request.font_sp = table::table_sizes().font_size;
  request.least_tap_height = app.facts.sizes.MIN_BUTTON_HEIGHT;
  QWidget* panel = nullptr;
  try {
    panel = make(request, *root);
  } catch (const std::exception& e) {
    TARN_LOG_ERROR("The friends panel could not be built: {}", e.what());
  }
  // Covers both a factory that returned null and one that threw, since the catch leaves `panel`
  // null.
  if (panel == nullptr) {
    show_message(hooks, texts::FRIENDS_UNAVAILABLE.in(chinese));
    return;
  }
  widgetry::set_pos_hint(panel, widgetry::CENTERED);
  widgetry::set_size_hint(panel, 0.96, 0.9);
  root->add_overlay(panel);
}

}  // namespace tarnwick::dashboard
