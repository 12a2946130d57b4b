// The handlers of the settings popup's avatar chooser, music button, Default and Apply.
#pragma once

#include <tarnwick/settings/settings_popup.h>

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>

namespace tarnwick::settings {

// A seat's avatar: opens the grid of avatar pictures for the seat named `player_name` (one of the
// popup's seat names; anything else opens nothing). A press on a picture gives it to the seat at
// once, on the table and in the settings in memory; closing the grid puts the chooser back to its
// prompt. GUI thread.
void select_avatar_popup(const SettingsPopupRef& popup, const QString& player_name);
void select_avatar(shell::AppState& state, const SettingsHooks& hooks,
                   const std::filesystem::path& path, int player_id);
void on_avatar_close(const SettingsPopupRef& popup);

// A name the avatar grid shows: "avatar_" then anything, ending in ".png", ".jpg", ".jpeg" or
// ".gif", in any case.
bool is_avatar_file(const QString& name);
// The avatar files of a folder, by name; none when it cannot be listed.
QStringList avatar_file_names(const std::filesystem::path& folder);

// Where a file chooser of the user's files (music, pictures) opens and the folder it cannot leave
// by "..": the user's folder of that kind (`location`) when it exists, else the home folder; the
// root is the home folder when the start lies in it, else the start itself, so the chooser never
// climbs into the program's own folders.
struct ChooserFolders {
  QString start;
  QString root;
  bool operator==(const ChooserFolders&) const = default;
};
ChooserFolders chooser_folders(const QString& location, const QString& home);

// The music button: a file chooser over the user's music folder, with a Cancel button; a
// submitted file that passes the check becomes the popup's pending choice. GUI thread.
void choose_music(const SettingsPopupRef& popup);
// The chooser's submit: false when it keeps the chooser open (no file, or the check failed).
bool select_file(const SettingsPopupRef& popup, const QStringList& selection);
// Why a file cannot be the music: not there, not a regular readable file, or not ".ogg", ".wav"
// or ".mp3"; no value when it can.
std::optional<std::string> music_file_problem(const std::string& path);

// Default: the default theme, avatars, music file, music off and sound effects off, stored (the
// nickname only when the field is not empty); the popup closes.
void default_settings(const SettingsPopupState& popup);
// Apply: the nickname, the switches and the chosen music file take effect and are stored, and
// the profile settings go to the server on a worker when signed in; the popup closes.
void apply_settings(const SettingsPopupState& popup);

}  // namespace tarnwick::settings
