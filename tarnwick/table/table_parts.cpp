/*
 * Turns button and picture names into a root's widgets and file paths. Paths set in the
 * application's facts come first; the asset folder fills in where they are empty.
 */
#include <packages/asset_path/asset_path.h>
#include <tarnwick/table/table_parts.h>

namespace tarnwick::table {

// fromStdString() reads the bytes as UTF-8, so Chinese captions and suit signs come through
// intact.
QString qtext(const std::string& text) { return QString::fromStdString(text); }

widgetry::RoundedButton* TableParts::button(GameScreen& root, game::TableButton b) {
  using game::TableButton;
  // No default case, so a compiler can warn when a new TableButton is not handled; a value outside
  // the enum falls through to null.
  switch (b) {
    case TableButton::play:
      return root.play_button;
    case TableButton::assign:
      return root.assign_button;
    case TableButton::reselect:
      return root.reselect_button;
    case TableButton::save:
      return root.save_button;
    case TableButton::load:
      return root.load_button;
    case TableButton::history:
      return root.history_button;
    case TableButton::auto_play:
      return root.auto_play_button;
    case TableButton::new_game:
      return root.new_button;
    case TableButton::login:
      return root.login_button;
    case TableButton::help:
      return root.help_button;
    case TableButton::start:
      return root.start_button;
    case TableButton::leave:
      return root.leave_button;
    case TableButton::dashboard:
      return root.dashboard_button;
    case TableButton::friends:
      return root.friend_button;
  }
  return nullptr;
}

QString TableParts::card_file(const GameScreen& root, std::string_view name) {
  const auto& folder = root.state_.facts.card_path;
  // Only joins the path: the file is not checked to exist.
  const auto path = (folder.empty() ? asset_path::join("cards") : folder) / std::string(name);
  return QString::fromStdString(path.string());
}

QString TableParts::empty_image(const GameScreen& root) {
  const std::string& empty = root.state_.facts.EMPTY_IMAGE;
  // A configured path is returned unchecked, while the fallback is looked up and gives an empty
  // string when not found.
  if (!empty.empty()) return qtext(empty);
  const auto found = asset_path::find("images/empty.png");
  return found ? QString::fromStdString(found->string()) : QString();
}

}  // namespace tarnwick::table
