// What the language switch, the theme switch, the tour and the records popup ask of the table.
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_parts.h>

#include <QString>

#include <algorithm>
#include <iterator>

namespace tarnwick::table {

void GameScreen::retranslate_captions(
    const std::function<std::string(const std::string&)>& translate) {
  for (widgetry::Label* caption : translatable_widgets) {
    if (caption == nullptr) continue;
    caption->set_text(qtext(translate(caption->text().toStdString())));
  }
  // The chat button is not on the list (its font is set on its own), yet its caption follows.
  if (chat_button != nullptr)
    chat_button->set_text(qtext(translate(chat_button->text().toStdString())));
  // A button's next drawing shows the model's caption: it follows too.
  for (auto& [button, shown] : model_.buttons)
    if (shown.caption) shown.caption = translate(*shown.caption);
}

void GameScreen::set_text_color(const widgetry::Rgba& color) {
  const auto paint = [&color](widgetry::Label* label) {
    if (label != nullptr) label->set_color(color);
  };
  paint(score_label_2);
  paint(message_label);
  for (std::size_t i = 0; i < 4; ++i) {
    paint(player_name_label[i]);
    paint(player_title_label[i]);
    paint(player_host_label[i]);
  }
}

QWidget* GameScreen::part(std::string_view name) const {
  return findChild<QWidget*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

std::vector<QWidget*> GameScreen::calling_row() const {
  std::vector<QWidget*> row;
  for (widgetry::ImageButton* button : calling_buttons)
    if (button != nullptr) row.push_back(button);
  return row;
}

bool GameScreen::lends(const QWidget* widget) const {
  const QWidget* lent[] = {level_star,       title_belt,        level_up_img,      title_up_img,
                           exp_progress_bar, level_value_label, title_value_label, win_value_label,
                           lose_value_label, best_value_label,  worst_value_label};
  return widget != nullptr && std::find(std::begin(lent), std::end(lent), widget) != std::end(lent);
}

void GameScreen::set_records_title(const std::string& title) {
  if (title_value_label != nullptr) title_value_label->set_text(qtext(title));
}

}  // namespace tarnwick::table
