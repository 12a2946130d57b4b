// What a table screen reads while it is built: captions, theme colours, the user's own seat,
// the sign-in state, the first notice, the window's size and where the pictures are. Taken once,
// so a screen keeps what held when it was built. With them, the state its table reads while it
// runs.
#pragma once

#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/window_resize.h>
#include <widgetry/rgba.h>

#include <QSize>

#include <filesystem>
#include <string>
#include <vector>

namespace tarnwick::table {
class CardPictures;
}  // namespace tarnwick::table

namespace tarnwick::screens {

struct ScreenContext {
  // `app` must outlive the screens built from the context.
  explicit ScreenContext(shell::AppState& app) : state(&app) {}

  // What the table reads while it runs: the round, the settings, the texts and the facts.
  shell::AppState* state;
  shell::LanguageTexts texts;
  widgetry::Rgba window_text_color;
  widgetry::Rgba button_color;
  widgetry::Rgba bn_text_color;
  std::vector<std::string> avatar_files;  // the four seats' entries
  std::string nickname;
  int current_title_level = 0;
  bool is_logged_in = false;
  // The message line's first text: the application notice, else the sign-in bonus notice.
  std::string first_message;
  QSize window;
  std::filesystem::path img_path;
  std::filesystem::path card_path;
  std::filesystem::path avatar_path;
  std::string empty_image;
  std::string card_back;
  double min_button_height = 0;  // pixels; 0: the layout's own fractions (see table_bands)
  // The card pictures' cache the table draws from; none: a cache of the table's own.
  table::CardPictures* card_pictures = nullptr;

  // One hundredth of the smaller side of the window: the padding and spacing of the grids.
  double gap() const;
  // The heights of the table's bands for this window.
  shell::TableBands bands() const;
  std::string text(std::string_view key) const { return texts.get_text(key); }
};

ScreenContext screen_context(shell::AppState& state, QSize window);

}  // namespace tarnwick::screens
