/*
 * Shows the avatar pictures of a folder as a grid of buttons and gives the pressed one to a seat.
 * select_avatar_popup turns the player's name into a seat number and makes a button for each file
 * that avatar_file_names lists. A press runs select_avatar, which changes the settings and the
 * shown table at once and leaves the popup open, so several pictures can be tried in turn. Closing
 * the popup ends in on_avatar_close, which resets the chooser that named the player.
 */
#include <tarnlog/logger.h>
#include <tarnwick/settings/popup_look.h>
#include <tarnwick/settings/settings_actions.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <uiclock/debounce.h>
#include <widgetry/avatar_files.h>
#include <widgetry/box_layout.h>
#include <widgetry/grid_layout.h>
#include <widgetry/image_button.h>

#include <QDir>

namespace tarnwick::settings {

// The prefix is compared in lower case, so "Avatar_3.png" has a fitting prefix. The kinds include
// the leading dot and must match the result of file_extension as a whole.
bool is_avatar_file(const QString& name) {
  static const QStringList kinds = {QStringLiteral(".png"), QStringLiteral(".jpg"),
                                    QStringLiteral(".jpeg"), QStringLiteral(".gif")};
  return name.toLower().startsWith(QStringLiteral("avatar_")) &&
         kinds.contains(widgetry::file_extension(name));
}

QStringList avatar_file_names(const std::filesystem::path& folder) {
  QStringList names;
  const QDir dir(QString::fromStdString(folder.string()));
  // A missing folder gives an empty list, and the popup then opens with an empty grid.
  if (!dir.exists()) {
    TARN_LOG_WARN("The avatar folder cannot be listed: {}", folder.string());
    return names;
  }
  // QDir::Files leaves out subfolders. The order is by text, so "avatar_10.png" comes before
  // "avatar_2.png".
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
    if (is_avatar_file(name)) names << name;
  return names;
}

void select_avatar(shell::AppState& state, const SettingsHooks& hooks,
                   const std::filesystem::path& path, int player_id) {
  // Checked before the cast below, which would turn a negative number into a huge index.
  if (player_id < 0 || player_id > 3) return;
  const auto seat = static_cast<std::size_t>(player_id);
  // The file list and the params record change together. Nothing is written to storage here:
  // apply_settings later stores the params, with these avatar names already in them.
  state.settings.with([&](shell::Settings& s) {
    // Gives the list as many entries as the defaults before it is indexed; a shorter list gains
    // empty names.
    s.avatar_files.resize(shell::avatar_files_default().size());
    // The settings keep the bare file name, while the table below gets the full path.
    s.avatar_files[seat] = path.filename().string();
    s.params.set_avatar_files(s.avatar_files);
  });
  if (table::GameScreen* root = shown_root(hooks)) {
    table::SeatChange change;
    change.avatar_picture = path.string();
    root->set_seat(player_id, change);
  }
}

void on_avatar_close(const SettingsPopupRef& popup) {
  if (widgetry::StyledSpinner* chooser = popup->avatar_spinner.data())
    chooser->set_text(popup->avatar_spinner_text);
}

void select_avatar_popup(const SettingsPopupRef& popup, const QString& player_name) {
  const auto player_id = popup->player_name_list.indexOf(player_name);
  // indexOf gives -1 for an unknown name, and no popup opens. If two players share a name, the
  // first seat gets the picture.
  if (player_id < 0) return;
  shell::AppState& state = *popup->state;
  const PopupLook look = popup_look(state);
  const std::filesystem::path folder = state.facts.avatar_path;

  auto* content = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  content->set_spacing(look.spacing);
  content->set_padding(widgetry::Padding::all(look.spacing));
  auto* avatar_grid = new widgetry::GridLayout(11);
  avatar_grid->setObjectName(QStringLiteral("avatar_grid"));
  avatar_grid->set_spacing(0.5 * look.spacing);
  avatar_grid->set_padding(widgetry::Padding::all(look.spacing));
  for (const QString& name : avatar_file_names(folder)) {
    const std::filesystem::path selected_avatar_path = folder / name.toStdString();
    auto* img_btn = new widgetry::ImageButton();
    img_btn->setObjectName(name);
    img_btn->set_source(QString::fromStdString(selected_avatar_path.string()));
    widgetry::set_size_hint(img_btn, 0.1, 0.14);
    img_btn->set_fit_mode(widgetry::FitMode::contain);
    // The handler runs long after this loop step, so it holds its own copies of the hooks, path
    // and seat; state is held by reference and must outlive the button.
    uiclock::bind_debounced_once(
        img_btn, "on_press",
        uiclock::DebouncedHandler0([&state, hooks = popup->hooks, selected_avatar_path,
                                    seat = static_cast<int>(player_id)] {
          select_avatar(state, hooks, selected_avatar_path, seat);
        }),
        1);
    avatar_grid->add_widget(img_btn);
  }
  content->add_widget(avatar_grid);

  auto* button_confirm = themed_button(look, look.text("确定", "Confirm"), 0.2, 0.1);
  button_confirm->setObjectName(QStringLiteral("button_confirm"));
  widgetry::set_pos_hint(button_confirm, widgetry::CENTERED);
  content->add_widget(button_confirm);

  auto* avatar_popup =
      themed_popup(look, look.text("选择头像", "Select Avatar"), content, 0.9, 0.9);
  avatar_popup->setObjectName(QStringLiteral("avatar_popup"));
  // Confirm merely dismisses, as the choice was made at the press; the chooser is reset by the
  // on_dismiss handler bound below.
  QObject::connect(button_confirm, &widgetry::RoundedButton::released, avatar_popup,
                   [avatar_popup] { avatar_popup->dismiss(); });
  uiclock::bind_debounced_once(avatar_popup, "on_dismiss",
                               uiclock::DebouncedHandler0([popup] { on_avatar_close(popup); }), 1);
  avatar_popup->open();
}

}  // namespace tarnwick::settings
