#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/table_screen.h>

#include <QCoreApplication>
#include <QThread>

#include <cassert>

namespace tarnwick::table {

namespace {

[[maybe_unused]] bool on_gui_thread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app == nullptr || QThread::currentThread() == app->thread();
}

void set_font(widgetry::Label* label, double font_size) {
  if (label != nullptr) label->set_font_size(font_size);
}

}  // namespace

GameScreen::GameScreen(QWidget* parent) : widgetry::FloatLayout(parent) {}

GameScreenState& GameScreen::state() {
  static GameScreenState shared;
  assert(on_gui_thread());
  return shared;
}

GameScreen* GameScreen::current_root() {
  TableScreen* screen = state().game_app.data();
  return screen != nullptr ? screen->root : nullptr;
}

void GameScreen::update_ui(bool is_multi) {
  GameScreen* root = current_root();
  if (root == nullptr) return;
  const GameScreenState& s = state();
  for (widgetry::Label* w : root->translatable_widgets) set_font(w, s.font_size);
  set_font(root->score_label_2, s.font_size);
  set_font(root->message_label, s.font_size);
  for (int n = 0; n < 4; ++n) {
    const auto i = static_cast<std::size_t>(n);
    set_font(root->player_name_label[i], s.font_size);
    set_font(root->player_title_label[i], s.font_size);
    set_font(root->player_host_label[i], s.font_size);
  }
  if (root->deck_img != nullptr) {
    constexpr double squared = CARD_DISPLAY_SCALE * CARD_DISPLAY_SCALE;
    root->deck_img->set_box_size(
        QSize(static_cast<int>(s.card_width * squared), static_cast<int>(s.card_height * squared)));
  }
  set_font(is_multi ? root->chat_button : root->auto_play_button, s.font_size);
}

void GameScreen::park(QWidget* records_widget) {
  records_widget->hide();
  records_widget->setParent(this);
  widgetry::Container::set_unmanaged(records_widget, true);
}

void GameScreen::resizeEvent(QResizeEvent* e) { widgetry::FloatLayout::resizeEvent(e); }

}  // namespace tarnwick::table
