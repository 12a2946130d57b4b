/*
 * Copies what a table screen needs out of the application state into one ScreenContext, and
 * derives the layout's gap and bands from it. Later changes to the settings, session or records do
 * not alter the copied fields; the context's `state` pointer still leads to the live state.
 */
#include <tarnwick/screens/screen_context.h>
#include <tarnwick/table/theme_rgba.h>

#include <algorithm>

namespace tarnwick::screens {

// A 1280 by 720 window gives 7.2 pixels.
double ScreenContext::gap() const { return 0.01 * std::min(window.width(), window.height()); }

shell::TableBands ScreenContext::bands() const {
  return shell::table_bands(window.height(), gap(), min_button_height);
}

ScreenContext screen_context(shell::AppState& state, QSize window) {
  ScreenContext ctx(state);
  ctx.texts = state.texts.get();
  const shell::Settings settings = state.settings.get();
  ctx.window_text_color = table::rgba_of(settings.window_text_color);
  ctx.button_color = table::rgba_of(settings.button_color);
  ctx.bn_text_color = table::rgba_of(settings.bn_text_color);
  ctx.avatar_files = settings.avatar_files;
  // Brings the list to one entry per default avatar: missing entries become empty strings, extra
  // ones are cut off.
  ctx.avatar_files.resize(shell::avatar_files_default().size());
  if (const auto nickname = settings.params.nickname()) ctx.nickname = *nickname;
  ctx.current_title_level = state.player_records.get().current_title_level;
  ctx.is_logged_in = state.session.get().IS_LOGGED_IN;
  const shell::Messages messages = state.messages.get();
  ctx.first_message =
      messages.app_version_msg.empty() ? messages.exp_award_msg : messages.app_version_msg;
  ctx.window = window;
  ctx.img_path = state.facts.img_path;
  ctx.card_path = state.facts.card_path;
  ctx.avatar_path = state.facts.avatar_path;
  ctx.empty_image = state.facts.EMPTY_IMAGE;
  ctx.card_back = state.facts.CARD_BACK;
  ctx.min_button_height = state.facts.sizes.MIN_BUTTON_HEIGHT;
  return ctx;
}

}  // namespace tarnwick::screens
