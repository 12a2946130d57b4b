/*
 * Builds the callbacks through which the settings code acts on the application's window, sounds
 * and tour; each captures the application by pointer, so none may be called after it is destroyed.
 */
#include <tarnwick/app/dunmere_app.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/table/table_screen.h>

namespace tarnwick::app {

settings::SettingsHooks DunmereApp::settings_hooks() {
  settings::SettingsHooks hooks;
  hooks.shown_table = &shown_table_;
  hooks.set_window_title = [this](const QString& text) {
    title = text;
    if (window_) window_->setWindowTitle(text);
  };
  hooks.set_clear_color = [this](const widgetry::Rgba& colour) {
    if (window_) window_->set_clear_color(widgetry::to_qcolor(colour));
  };
  hooks.sound_loaded = [this](shell::SoundSlot slot) { return sounds_.loaded(slot); };
  hooks.play_sound = [this](shell::SoundSlot slot) { sounds_.play(slot); };
  hooks.stop_sound = [this](shell::SoundSlot slot) { sounds_.stop(slot); };
  hooks.set_sound_loop = [this](shell::SoundSlot slot, bool on) { sounds_.set_loop(slot, on); };
  hooks.load_music = [this](const std::string& file) {
    const bool loaded = sounds_.load_music(file);
    // A newly loaded track does not take over the old one's volume, so it is set again here.
    if (loaded) sounds_.set_volume(shell::SoundSlot::bg_music, 0.8);
    return loaded;
  };
  hooks.start_single_player_tour = [this](const std::string& language) {
    // False means that the overlay or the screen is missing; with both present the result is true,
    // whether or not a tour hook is set.
    if (tour_overlay == nullptr || !single_player_screen) return false;
    if (hooks_.start_single_player_tour)
      hooks_.start_single_player_tour(tour_overlay, single_player_screen.data(), language);
    return true;
  };
  return hooks;
}

}  // namespace tarnwick::app
