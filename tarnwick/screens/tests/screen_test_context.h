// What tests build a table screen from: a context with a language file's texts, plain theme
// colours, the default avatars and the generated assets, and the table sizes the resize handler
// writes for a window.
#pragma once

#include <packages/asset_path/asset_path.h>
#include <tarnwick/screens/screen_context.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/window_resize.h>
#include <tarnwick/table/game_screen.h>

#include <QSize>

#include <nlohmann/json.hpp>

#include <string>

namespace screens_test {

inline tarnwick::screens::ScreenContext screen_context_for(
    QSize window, const std::string& file = "locales/language_eng.json") {
  // The tables of the tests run on the process's state, which their fixtures set and reset.
  tarnwick::screens::ScreenContext ctx(tarnwick::shell::app_state());
  ctx.texts.assign_from(tarnwick::shell::read_language_file(asset_path::must_find(file)), true);
  ctx.window_text_color = {0.9, 0.9, 0.9, 1};
  ctx.button_color = {0.45, 0.35, 0.25, 1};
  ctx.bn_text_color = {0.9, 0.1, 0.1, 1};
  ctx.avatar_files = {"avatar_47.png", "avatar_22.png", "avatar_48.png", "avatar_26.png"};
  ctx.nickname = "Mei";
  ctx.window = window;
  ctx.img_path = asset_path::join("images");
  ctx.card_path = asset_path::join("cards");
  ctx.avatar_path = asset_path::join("avatars");
  ctx.empty_image = asset_path::must_find("images/empty.png");
  ctx.card_back = asset_path::must_find("images/cardback.png");
  return ctx;
}

// The table sizes a window of this size gives, as the resize handler writes them.
inline void size_table_for(QSize window) {
  tarnwick::shell::SizeConstants base;
  base.FONT_SIZE = 12.5;
  base.CARD_WIDTH = 65;
  base.CARD_HEIGHT = 100;
  base.overlap_step_width = base.overlap_step_height = 15;
  tarnwick::table::table_sizes() = *tarnwick::shell::resized_table_sizes(
      {static_cast<double>(window.width()), static_cast<double>(window.height())}, {800, 600},
      base);
}

}  // namespace screens_test
