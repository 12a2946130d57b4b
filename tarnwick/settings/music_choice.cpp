/*
 * Lets the player pick a background music file and keeps it as the settings popup's pending
 * choice. choose_music builds a chooser popup whose start and root folders come from
 * chooser_folders; a submitted file goes through select_file, which asks music_file_problem about
 * it. A good file is written to selected_music and closes the chooser, while a refused one brings
 * up a warning and leaves the chooser open for another try.
 */
#include <tarnlog/logger.h>
#include <tarnwick/settings/popup_look.h>
#include <tarnwick/settings/settings_actions.h>
#include <tarnwick/settings/warning_popup.h>
#include <tarnwick/shell/app_state.h>
#include <uiclock/debounce.h>
#include <widgetry/avatar_files.h>
#include <widgetry/box_layout.h>
#include <widgetry/file_chooser_list.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarnwick::settings {

namespace {

const QStringList& music_filters() {
  static const QStringList filters = {QStringLiteral("*.ogg"), QStringLiteral("*.wav"),
                                      QStringLiteral("*.mp3")};
  return filters;
}

}  // namespace

// With location /home/u/Music and home /home/u, and the music folder present, the start is
// /home/u/Music and the root /home/u. An existing /mnt/music outside the home folder becomes both
// start and root. An empty or missing location gives the home folder for both.
ChooserFolders chooser_folders(const QString& location, const QString& home) {
  // Both paths are cleaned before they are compared, so a trailing slash or a ".." in either does
  // not spoil the test for lying inside home.
  const QString home_dir = QDir::cleanPath(home);
  const QString start =
      !location.isEmpty() && QFileInfo(location).isDir() ? QDir::cleanPath(location) : home_dir;
  const bool in_home = !home_dir.isEmpty() && widgetry::folder_within(start, home_dir);
  return {start, in_home ? home_dir : start};
}

// The name is judged before the disk is asked, so a missing notes.txt is reported as the wrong
// kind and not as missing. The first check that fails supplies the text.
std::optional<std::string> music_file_problem(const std::string& path) {
  const QFileInfo file(QString::fromStdString(path));
  const QString kind = widgetry::file_extension(file.fileName());
  if (kind != QStringLiteral(".ogg") && kind != QStringLiteral(".wav") &&
      kind != QStringLiteral(".mp3"))
    return "it is not an .ogg, .wav or .mp3 file";
  if (!file.exists()) return "it does not exist";
  if (!file.isFile()) return "it is not a regular file";
  if (!file.isReadable()) return "it cannot be read";
  return std::nullopt;
}

// Needs `popup->state` to be set, which open_settings_popup does before it binds any handler.
bool select_file(const SettingsPopupRef& popup, const QStringList& selection) {
  if (selection.isEmpty()) return false;
  const std::string path = selection.front().toStdString();
  // The exact reason goes to the log only; the player sees one general text for every kind of
  // problem.
  if (const auto problem = music_file_problem(path)) {
    TARN_LOG_WARN("The music file {} is not taken: {}", path, *problem);
    shell::AppState& state = *popup->state;
    const bool chinese = state.settings.get().language == "CHN";
    open_warning_popup(state, popup->hooks.shown_table,
                       chinese ? QStringLiteral("背景音乐") : QStringLiteral("Game Music"),
                       chinese ? QStringLiteral("无法使用这个音乐文件，请换一个。")
                               : QStringLiteral("This music file cannot be used. Please choose "
                                                "another one."));
    return false;
  }
  popup->selected_music = path;
  return true;
}

void choose_music(const SettingsPopupRef& popup) {
  const PopupLook look = popup_look(*popup->state);
  auto* filechooser = new widgetry::FileChooserList(music_filters());
  filechooser->setObjectName(QStringLiteral("music_chooser"));
  const ChooserFolders folders = chooser_folders(
      QStandardPaths::writableLocation(QStandardPaths::MusicLocation), QDir::homePath());
  filechooser->set_path(folders.start);
  filechooser->set_root_path(folders.root);
  widgetry::FileChooserList::Look list_look;
  list_look.font_size = look.font_size;
  list_look.row_padding = 0.25 * look.spacing;
  filechooser->set_look(list_look);

  auto* content = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  content->set_spacing(look.spacing);
  widgetry::set_size_hint(filechooser, 1.0, 0.85);
  content->add_widget(filechooser);
  auto* cancel = themed_button(look, look.text("取消", "Cancel"), 0.3, 0.15);
  cancel->setObjectName(QStringLiteral("music_cancel_button"));
  widgetry::set_pos_hint(cancel, widgetry::PosHint().with_center_x(0.5));
  content->add_widget(cancel);

  auto* chooser_popup = themed_popup(look, popup->music_button_text, content, 0.9, 0.9);
  chooser_popup->setObjectName(QStringLiteral("music_popup"));
  QObject::connect(cancel, &widgetry::RoundedButton::released, chooser_popup,
                   [chooser_popup] { chooser_popup->dismiss(); });
  // A double tap selects the file before it submits it, so the selection is the submitted file.
  uiclock::bind_debounced_once(filechooser, "submitted",
                               uiclock::DebouncedHandler0([popup, filechooser, chooser_popup] {
                                 if (select_file(popup, filechooser->selection()))
                                   chooser_popup->dismiss();
                               }),
                               1);
  chooser_popup->open();
}

}  // namespace tarnwick::settings
