// The settings popup of the single-player table: nickname, colour theme, music and sound-effect
// switches, the avatar of each seat, the music file, Default and Apply, and Close. Built anew
// on every opening from the stored settings; what it holds and was not applied goes with it.
#pragma once

#include <tarnwick/settings/settings_hooks.h>
#include <widgetry/colored_switch.h>
#include <widgetry/popup.h>
#include <widgetry/styled_spinner.h>

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

namespace tarnwick::settings {

// What one open settings popup's handlers share.
struct SettingsPopupState {
  QPointer<QLineEdit> name_input;
  QPointer<widgetry::ColoredSwitch> music_toggle_switch;
  QPointer<widgetry::ColoredSwitch> sound_effect_toggle_switch;
  QPointer<widgetry::StyledSpinner> avatar_spinner;
  QString avatar_spinner_text;   // the seat chooser's prompt, none of its values
  QStringList player_name_list;  // the seat names, by local player number
  QString music_button_text;
  QPointer<widgetry::Popup> settings_popup;
  // The music file chosen in this popup and not yet applied.
  std::optional<std::string> selected_music;
  // What its handlers reach of the application; `state` is set by the opening.
  shell::AppState* state = nullptr;
  SettingsHooks hooks;
};
using SettingsPopupRef = std::shared_ptr<SettingsPopupState>;

// The settings button's handler: builds and opens a new popup, which deletes itself once
// closed, its handlers reaching the application through `hooks`. GUI thread.
SettingsPopupRef open_settings_popup(shell::AppState& state, const SettingsHooks& hooks);

// The switches' handler: flips the released switch and nothing else.
void on_toggle(QObject* instance);

}  // namespace tarnwick::settings
