// The fixture of the settings tests: the process state over the generated assets (both language
// files, the caption record, the avatars, the music folder), settings in a temporary folder, the
// single-player table shown in a desktop-sized window, the virtual clock, and hooks that record
// what reached the window, the sounds, the tour and the browser.
#pragma once

#include <tarnwick/screens/table_screens.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/gui_app.h>
#include <testsupport/temp_dir.h>
#include <widgetry/float_layout.h>
#include <widgetry/popup.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

// Failures print texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace tarnwick::settings::testing {

class SettingsTest : public testsupport::GuiTest {
 protected:
  SettingsTest();
  ~SettingsTest() override;

  shell::AppState& app() const { return shell::app_state(); }
  table::GameScreen& root() const { return *screen->root; }
  // Sets the language as the start-up would (texts, codes and the record), before the table.
  void start_in(const std::string& language);
  // Builds the single-player table over the current state, its buttons bound to `handlers`, and
  // shows it.
  void show_table(const screens::TableHandlers& handlers = {});
  std::vector<widgetry::Popup*> open_popups() const;
  widgetry::Popup* top_popup() const;
  // The named widget of the newest open popup that has one, else of the window.
  template <class W>
  W* find(const char* name) const {
    const auto popups = open_popups();
    for (auto it = popups.rbegin(); it != popups.rend(); ++it)
      if (W* w = (*it)->findChild<W*>(QString::fromLatin1(name))) return w;
    return window.findChild<W*>(QString::fromLatin1(name));
  }
  // A press and release at the widget's centre.
  static void tap(QWidget* w);
  // Turns the event loop and lets deleted popups go.
  static void settle();
  // The settings record as the file holds it now.
  shell::Record stored() const;

  testsupport::VirtualClock clock;
  testsupport::TempDir dir;
  widgetry::FloatLayout window;
  // The application's tree inside the window, as the program lays it: the screens, then what
  // lies above them (popups attach to the window itself).
  widgetry::FloatLayout* app_root = nullptr;
  // What the settings' entry points are handed here: they record what they are asked.
  SettingsHooks settings_hooks;
  screens::SinglePlayerScreen* screen = nullptr;
  table::ShownTable shown_table;

  // What the hooks saw.
  std::vector<QString> titles;
  std::vector<widgetry::Rgba> clear_colors;
  std::vector<std::string> sound_calls;  // "play bg_music", "load <file name>", ...
  std::set<shell::SoundSlot> loaded_sounds;
  std::vector<std::string> tours;  // the language of each tour started
  std::vector<std::string> opened_urls;
};

}  // namespace tarnwick::settings::testing
