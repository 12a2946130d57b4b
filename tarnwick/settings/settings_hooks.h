// What the language switch, the theme switch, the settings popup and the help popup need of the
// running application: its table screens, its window, its sounds, the guided tour and the
// browser. The application hands them to the settings' entry points, which hand them on (GUI
// thread); an empty member does nothing, except open_url, whose default is the shell's browser
// opener with its notice in the message line.
#pragma once

#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/sound_slot.h>
#include <tarnwick/table/shown_table.h>
#include <widgetry/rgba.h>

#include <QString>

#include <functional>
#include <string>

namespace tarnwick::settings {

struct SettingsHooks {
  // The application's table screens: the one shown is the table the popups act on.
  const table::ShownTable* shown_table = nullptr;

  std::function<void(const QString& title)> set_window_title;
  std::function<void(const widgetry::Rgba& colour)> set_clear_color;

  // The background music and the effects, by slot.
  std::function<bool(shell::SoundSlot)> sound_loaded;
  std::function<void(shell::SoundSlot)> play_sound;
  std::function<void(shell::SoundSlot)> stop_sound;
  std::function<void(shell::SoundSlot, bool on)> set_sound_loop;
  // Replaces the background music with the file's; false (and no music) when it cannot load.
  std::function<bool(const std::string& music_file)> load_music;

  // Starts the single-player screen's tour in `language`; false when the application has no
  // tour overlay or no single-player screen.
  std::function<bool(const std::string& language)> start_single_player_tour;

  // Opens a web address in the system browser.
  std::function<void(const std::string& url)> open_url;
};

// The root of the table screen `shown` shows; null while none is (or without one).
table::GameScreen* shown_root(const table::ShownTable* shown);
inline table::GameScreen* shown_root(const SettingsHooks& hooks) {
  return shown_root(hooks.shown_table);
}

// Through the hook, else the shell's opener (http and https addresses only).
void open_link(shell::AppState& state, const SettingsHooks& hooks, const std::string& url);

}  // namespace tarnwick::settings
