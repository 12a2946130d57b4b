/*
 * Carries out the two ways of settling the settings popup: back to the defaults, or on to the
 * values chosen in it. Both change the live settings and the params record in one settings.with
 * call, pass a copy of that record to store_params, refresh the shown table and dismiss the popup.
 * apply_settings compares the widgets with a snapshot first, so that sound and music react just to
 * what changed, and it sends the profile to the server when the user is logged in.
 * default_settings changes this device alone.
 */
#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>
#include <tarnwick/settings/settings_actions.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/settings/settings_store.h>
#include <tarnwick/settings/theme_switch.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/seat_pictures.h>

#include <nlohmann/json.hpp>

namespace tarnwick::settings {

namespace {

using shell::SoundSlot;

// Each sound hook may be unset. A missing sound_loaded hook counts as not loaded, and the wrappers
// below then do nothing.
bool loaded(const SettingsHooks& h, SoundSlot slot) {
  return h.sound_loaded && h.sound_loaded(slot);
}
void play(const SettingsHooks& h, SoundSlot slot) {
  if (h.play_sound) h.play_sound(slot);
}
void stop(const SettingsHooks& h, SoundSlot slot) {
  if (h.stop_sound) h.stop_sound(slot);
}
// The loop flag is set before the start, so the music repeats from its first run.
void play_music(const SettingsHooks& h) {
  if (h.set_sound_loop) h.set_sound_loop(SoundSlot::bg_music, true);
  play(h, SoundSlot::bg_music);
}
// False both when there is no hook and when the hook reports a failure, so callers need one test.
bool load_music(const SettingsHooks& h, const std::string& file) {
  return h.load_music && h.load_music(file);
}

void show_own_nickname(const SettingsHooks& h, const std::string& nickname) {
  if (table::GameScreen* root = shown_root(h)) {
    table::SeatChange change;
    change.nickname = nickname;
    root->set_seat(0, change);
  }
}

void dismiss(const SettingsPopupState& popup) {
  if (widgetry::Popup* p = popup.settings_popup.data()) p->dismiss();
}

// The user's language, own avatar and nickname to the server, on a worker; the answer is logged.
void send_profile_settings(shell::AppState& app, const shell::Settings& settings) {
  // Filled before the worker starts, which gets its own copy; later changes to the settings do not
  // reach a request under way.
  backendlink::ProfileSettings profile;
  profile.language = settings.preferred_language;
  // The first entry belongs to seat 0, the user's own; an empty list falls back to the first
  // default.
  profile.avatar = settings.avatar_files.empty() ? shell::avatar_files_default().front()
                                                 : settings.avatar_files.front();
  profile.nickname = settings.params.nickname().value_or("Player ");
  // Having no client gives the same empty answer as a refusal, so both end in the warning below.
  // app is held by reference and must outlive the worker's task.
  const bool started = backendlink::run_async(
      [&app, profile] {
        return app.api_client != nullptr ? app.api_client->update_profile_settings(profile)
                                         : std::nullopt;
      },
      [](const std::optional<nlohmann::json>& answer) {
        if (answer) {
          TARN_LOG_INFO("The server took the profile settings.");
        } else {
          TARN_LOG_WARN("The server did not take the profile settings; they stay on this device.");
        }
      });
  if (!started) TARN_LOG_WARN("The profile settings were not sent: the services are stopping.");
}

}  // namespace

// The language and, unless a new one was typed, the nickname survive the reset. Music and sound
// effects end up switched off.
void default_settings(const SettingsPopupState& popup) {
  const SettingsHooks& h = popup.hooks;
  shell::AppState& app = *popup.state;
  const QLineEdit* name_input = popup.name_input.data();
  const QString typed = name_input != nullptr ? name_input->text() : QString();
  const std::string music_file = shell::default_music_file(app.facts.bgmusic_path);
  const shell::SettingsRecord params = app.settings.with([&](shell::Settings& s) {
    s.avatar_files = shell::avatar_files_default();
    s.music_file = music_file;
    s.music_on = false;
    s.sound_effect_on = false;
    // The record takes the language in use now, so resetting never changes the language.
    s.params.set_language(s.language);
    // Just the record gets the theme here; apply_theme is handed the same name further down, after
    // the record is stored.
    s.params.set_background_theme(std::string(shell::DEFAULT_THEME));
    // An empty field keeps the stored nickname.
    if (!typed.isEmpty()) s.params.set_nickname(typed.toStdString());
    s.params.set_avatar_files(s.avatar_files);
    s.params.set_music_file(s.music_file);
    s.params.set_music_on(false);
    s.params.set_sound_effect_on(false);
    return s.params;
  });
  store_params(app, params);

  // The music that plays once it is switched on again is the default one.
  if (loaded(h, SoundSlot::bg_music)) stop(h, SoundSlot::bg_music);
  // Loaded but not started, because music_on is now false.
  if (!app.facts.NO_AUDIO_DRIVER) load_music(h, music_file);
  apply_theme(app, h, std::string(shell::DEFAULT_THEME));
  if (table::GameScreen* root = shown_root(h)) {
    const auto& defaults = shell::avatar_files_default();
    // Default i goes to seat i, so the pictures on the table match the avatar list stored above.
    for (std::size_t i = 0; i < defaults.size(); ++i) {
      table::SeatChange change;
      change.avatar_picture =
          table::avatar_picture(defaults[i], defaults[i], app.facts.avatar_path);
      root->set_seat(static_cast<int>(i), change);
    }
  }
  show_own_nickname(h, params.nickname().value_or(""));
  dismiss(popup);
}

void apply_settings(const SettingsPopupState& popup) {
  const SettingsHooks& h = popup.hooks;
  shell::AppState& app = *popup.state;
  // Without an audio device the switches show off and cannot be used: the stored choices stay.
  const bool audio = !app.facts.NO_AUDIO_DRIVER;
  // The comparisons below use this snapshot, so each step knows the state before Apply even after
  // earlier steps have acted.
  const shell::Settings before = app.settings.get();
  QLineEdit* name_input = popup.name_input.data();
  const widgetry::ColoredSwitch* sound_switch = popup.sound_effect_toggle_switch.data();
  const widgetry::ColoredSwitch* music_switch = popup.music_toggle_switch.data();

  // An emptied field is refilled with the stored nickname before it is read, so clearing it does
  // not erase the name.
  if (name_input != nullptr && name_input->text().isEmpty())
    name_input->setText(QString::fromStdString(before.params.nickname().value_or("")));
  const std::string nickname = name_input != nullptr ? name_input->text().toStdString() : "";

  bool sound_effect_on = before.sound_effect_on;
  // The sound acts as a sample of the change: from off to on it plays, from on to off it stops,
  // and an unmoved switch does nothing.
  if (audio && sound_switch != nullptr && sound_effect_on != sound_switch->active()) {
    sound_effect_on = sound_switch->active();
    if (loaded(h, SoundSlot::sound_deal_cards)) {
      if (sound_effect_on) {
        play(h, SoundSlot::sound_deal_cards);
      } else {
        stop(h, SoundSlot::sound_deal_cards);
      }
    }
  }

  std::string music_file = before.music_file;
  // Compares file names without folders: "music/a.mp3" and "a.mp3" count as the same choice, and
  // the music is not started again.
  if (popup.selected_music && std::filesystem::path(*popup.selected_music).filename() !=
                                  std::filesystem::path(music_file).filename()) {
    music_file = *popup.selected_music;
    if (audio) {
      if (loaded(h, SoundSlot::bg_music)) stop(h, SoundSlot::bg_music);
      // A file that has gone since it was chosen loads no music; Apply goes on.
      if (load_music(h, music_file) && before.music_on) play_music(h);
    }
  }

  bool music_on = before.music_on;
  if (audio && music_switch != nullptr && music_on != music_switch->active()) {
    music_on = music_switch->active();
    // With no music loaded, the new choice is still stored but nothing starts or stops.
    if (music_on && loaded(h, SoundSlot::bg_music)) {
      play_music(h);
    } else if (loaded(h, SoundSlot::bg_music)) {
      stop(h, SoundSlot::bg_music);
    }
  }

  // Writes the values worked out above into the settings as they are now, not into the snapshot,
  // so other fields, such as an avatar picked meanwhile, are kept.
  const shell::Settings after = app.settings.with([&](shell::Settings& s) {
    s.sound_effect_on = sound_effect_on;
    s.music_file = music_file;
    s.music_on = music_on;
    s.params.set_language(s.language);
    s.params.set_background_theme(s.background_theme);
    // A field emptied by hand when the record has no nickname either stores none.
    if (!nickname.empty()) s.params.set_nickname(nickname);
    s.params.set_music_file(s.music_file);
    // Without audio the record keeps its own two flags, so choices made on a device with sound are
    // not lost.
    if (audio) {
      s.params.set_music_on(s.music_on);
      s.params.set_sound_effect_on(s.sound_effect_on);
    }
    return s;
  });
  store_params(app, after.params);

  // Sent after the record is stored, so a failed request loses nothing on this device.
  if (app.session.get().IS_LOGGED_IN) send_profile_settings(app, after);
  show_own_nickname(h, after.params.nickname().value_or(""));
  dismiss(popup);
}

}  // namespace tarnwick::settings
