#include <tarnwick/game/round_texts.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/gui_thread.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/table_hooks.h>
#include <tarnwick/table/table_parts.h>

namespace tarnwick::table {

namespace {

void disable(QWidget* w) {
  if (w != nullptr) w->setDisabled(true);
}

void set_text(widgetry::Label* label, const std::string& text) {
  if (label != nullptr) label->set_text(qtext(text));
}

}  // namespace

void GameScreen::clear_host_label(bool is_multi) {
  TableParts::round().with([](shell::RoundState& r) { r.is_auto_play = false; });
  on_gui([is_multi] {
    TableModel& model = state().model;
    model.hand.clear();
    model.host_player.reset();
    model.host_partner.reset();
    model.called_suit.reset();
    model.trump_suit.reset();
    model.message.clear();
    model.attack_score.reset();
    GameScreen* root = current_root();
    if (root == nullptr) return;
    root->hand_fan->set_hand({}, {});
    for (widgetry::Label* l : root->player_host_label) set_text(l, "");
    disable(root->play_button);
    for (widgetry::ImageButton* b : root->calling_buttons) disable(b);
    disable(root->assign_button);
    const QString empty = TableParts::empty_image();
    if (root->called_img != nullptr) root->called_img->set_source(empty);
    if (root->trump_img != nullptr) root->trump_img->set_source(empty);
    set_text(root->message_label, "");
    set_text(root->score_label_2, "");
    if (is_multi) return;
    disable(root->save_button);
    disable(root->history_button);
    disable(root->auto_play_button);
    set_text(root->auto_play_button, game::language_text("auto_button_text"));
  });
}

void GameScreen::set_seat_label(int seat, const std::string& text) {
  on_gui([seat, text] {
    GameScreen* root = current_root();
    if (root == nullptr || seat < 0 || seat > 3) return;
    set_text(root->player_host_label[static_cast<std::size_t>(seat)], text);
  });
}

void GameScreen::update_host_label(std::optional<int> host_player) {
  on_gui([host_player] {
    state().model.host_player = host_player;
    GameScreen* root = current_root();
    if (root == nullptr) return;
    const std::optional<int> host = state().model.host_player;
    if (host && *host >= 0 && *host <= 3)
      set_text(root->player_host_label[static_cast<std::size_t>(*host)],
               game::language_text("player_host_text"));
    disable(root->assign_button);
    set_text(root->message_label, "");
  });
}

void GameScreen::update_player_score(std::optional<std::array<int, 4>> scores, bool clear_score,
                                     std::optional<int> host_player,
                                     std::optional<int> host_partner) {
  on_gui([scores, clear_score, host_player, host_partner] {
    TableModel& model = state().model;
    model.host_player = host_player;
    model.host_partner = host_partner;
    GameScreen* root = current_root();
    if (root == nullptr) return;
    const std::optional<int> host = model.host_player;
    const std::optional<int> partner = model.host_partner;
    for (int i = 0; i < 4; ++i) {
      if (host == i) continue;
      widgetry::Label* label = root->player_host_label[static_cast<std::size_t>(i)];
      if (clear_score) {
        if (partner != i) set_text(label, "");
      } else if (scores) {
        set_text(label, std::to_string((*scores)[static_cast<std::size_t>(i)]));
      }
    }
  });
}

void GameScreen::update_score_display(int score) {
  on_gui([score] {
    state().model.attack_score = score;
    GameScreen* root = current_root();
    if (root == nullptr) return;
    set_text(root->score_label_2, std::to_string(score));
  });
}

void GameScreen::update_trump_display(bool show_called, bool show_trump,
                                      const std::optional<std::string>& called_suit,
                                      const std::optional<std::string>& trump_suit) {
  on_gui([show_called, show_trump, called_suit, trump_suit] {
    TableModel& model = state().model;
    if (show_called) model.called_suit = called_suit;
    if (show_trump) model.trump_suit = trump_suit;
    GameScreen* root = current_root();
    if (root == nullptr) return;
    const std::optional<std::string>& called = model.called_suit;
    const std::optional<std::string>& trump = model.trump_suit;
    const auto icon = [](const std::optional<std::string>& suit) {
      return TableParts::card_file(
          shell::suit_icon(suit ? std::optional<std::string_view>(*suit) : std::nullopt));
    };
    if (show_called && root->called_img != nullptr) root->called_img->set_source(icon(called));
    if (show_trump && root->trump_img != nullptr) root->trump_img->set_source(icon(trump));
  });
}

void GameScreen::set_message(const std::string& text) {
  on_gui([text] {
    state().model.message = text;
    if (GameScreen* root = current_root()) set_text(root->message_label, state().model.message);
  });
}

void GameScreen::set_button_disabled(game::TableButton button, bool disabled) {
  on_gui([button, disabled] {
    GameScreen* root = current_root();
    if (root == nullptr) return;
    if (auto* b = TableParts::button(*root, button)) b->setDisabled(disabled);
  });
}

void GameScreen::set_button_text(game::TableButton button, const std::string& text) {
  on_gui([button, text] {
    GameScreen* root = current_root();
    if (root == nullptr) return;
    set_text(TableParts::button(*root, button), text);
  });
}

void GameScreen::set_calling_button_disabled(int suit_ind, bool disabled) {
  on_gui([suit_ind, disabled] {
    GameScreen* root = current_root();
    if (root == nullptr || suit_ind < 0 || suit_ind > 5) return;
    if (auto* b = root->calling_buttons[static_cast<std::size_t>(suit_ind)])
      b->setDisabled(disabled);
  });
}

void GameScreen::play_sound(shell::SoundSlot slot) {
  const bool on =
      shell::app_state().settings.with([](const shell::Settings& s) { return s.sound_effect_on; });
  if (!on) return;
  on_gui([slot] {
    if (table_hooks().play_sound) table_hooks().play_sound(slot);
  });
}

}  // namespace tarnwick::table
