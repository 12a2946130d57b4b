#include <tarnwick/game/calls.h>
#include <tarnwick/table/card_layer.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/gui_thread.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/table_parts.h>
#include <tarnwick/table/table_screen.h>

#include <cassert>

namespace tarnwick::table {

namespace {

void set_font(widgetry::Label* label, double font_size) {
  if (label != nullptr) label->set_font_size(font_size);
}

}  // namespace

GameScreen::GameScreen(QWidget* parent) : widgetry::FloatLayout(parent) {
  hand_fan = new HandFan(this);
  card_layer = new CardLayer(this);
  widgetry::Container::set_unmanaged(hand_fan, true);
  widgetry::Container::set_unmanaged(card_layer, true);
}

GameScreenState& GameScreen::state() {
  static GameScreenState shared;
  assert(on_gui_thread());
  return shared;
}

GameScreen* GameScreen::current_root() {
  TableScreen* screen = state().game_app.data();
  return screen != nullptr ? screen->root : nullptr;
}

void GameScreen::keep_layers_on_top() {
  // A raise repaints the whole layer, that is the whole table: only when something lies above.
  const QObjectList& c = children();
  if (c.size() >= 2 && c.back() == card_layer && c[c.size() - 2] == hand_fan) return;
  hand_fan->raise();
  card_layer->raise();
}

void GameScreen::resizeEvent(QResizeEvent* e) {
  widgetry::FloatLayout::resizeEvent(e);
  hand_fan->relayout();
  card_layer->relayout();
  keep_layers_on_top();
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
  // The hand the fan shows, at the new card size.
  root->hand_fan->relayout();
  root->hand_fan->update();
  draw_bottom();
  redraw_tricks(*root);
}

void GameScreen::park(QWidget* records_widget) {
  records_widget->hide();
  records_widget->setParent(this);
  widgetry::Container::set_unmanaged(records_widget, true);
}

std::optional<game::AntiCallOutcome> GameScreen::anti_calling(const game::Seats& bots,
                                                              int host_player, int round,
                                                              const game::RoundControl& control) {
  return game::anti_calling(bots, host_player, round, control);
}

bool GameScreen::check_baguo(const rulewright::Cards& hand,
                             const std::optional<std::string>& called_suit,
                             std::string_view trump_rank) {
  return game::check_baguo(hand, called_suit, trump_rank);
}

}  // namespace tarnwick::table
