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
  post([this, is_multi] {
    TableModel& model = model_;
    model.hand.clear();
    model.host_player.reset();
    model.host_partner.reset();
    model.called_suit.reset();
    model.trump_suit.reset();
    model.message.clear();
    model.attack_score.reset();
    hand_fan->set_hand({}, {});
    for (widgetry::Label* l : player_host_label) set_text(l, "");
    disable(play_button);
    for (widgetry::ImageButton* b : calling_buttons) disable(b);
    disable(assign_button);
    const QString empty = TableParts::empty_image();
    if (called_img != nullptr) called_img->set_source(empty);
    if (trump_img != nullptr) trump_img->set_source(empty);
    set_text(message_label, "");
    set_text(score_label_2, "");
    if (is_multi) return;
    disable(save_button);
    disable(history_button);
    disable(auto_play_button);
    set_text(auto_play_button, game::language_text("auto_button_text"));
  });
}

void GameScreen::set_seat_label(int seat, const std::string& text) {
  post([this, seat, text] {
    if (seat < 0 || seat > 3) return;
    set_text(player_host_label[static_cast<std::size_t>(seat)], text);
  });
}

void GameScreen::update_host_label(std::optional<int> host_player) {
  post([this, host_player] {
    model_.host_player = host_player;
    const std::optional<int> host = model_.host_player;
    if (host && *host >= 0 && *host <= 3)
      set_text(player_host_label[static_cast<std::size_t>(*host)],
               game::language_text("player_host_text"));
    disable(assign_button);
    set_text(message_label, "");
  });
}

void GameScreen::update_player_score(std::optional<std::array<int, 4>> scores, bool clear_score,
                                     std::optional<int> host_player,
                                     std::optional<int> host_partner) {
  post([this, scores, clear_score, host_player, host_partner] {
    TableModel& model = model_;
    model.host_player = host_player;
    model.host_partner = host_partner;
    const std::optional<int> host = model.host_player;
    const std::optional<int> partner = model.host_partner;
    for (int i = 0; i < 4; ++i) {
      if (host == i) continue;
      widgetry::Label* label = player_host_label[static_cast<std::size_t>(i)];
      if (clear_score) {
        if (partner != i) set_text(label, "");
      } else if (scores) {
        set_text(label, std::to_string((*scores)[static_cast<std::size_t>(i)]));
      }
    }
  });
}

void GameScreen::update_score_display(int score) {
  post([this, score] {
    model_.attack_score = score;
    set_text(score_label_2, std::to_string(score));
  });
}

void GameScreen::update_trump_display(bool show_called, bool show_trump,
                                      const std::optional<std::string>& called_suit,
                                      const std::optional<std::string>& trump_suit) {
  post([this, show_called, show_trump, called_suit, trump_suit] {
    TableModel& model = model_;
    if (show_called) model.called_suit = called_suit;
    if (show_trump) model.trump_suit = trump_suit;
    const std::optional<std::string>& called = model.called_suit;
    const std::optional<std::string>& trump = model.trump_suit;
    const auto icon = [](const std::optional<std::string>& suit) {
      return TableParts::card_file(
          shell::suit_icon(suit ? std::optional<std::string_view>(*suit) : std::nullopt));
    };
    if (show_called && called_img != nullptr) called_img->set_source(icon(called));
    if (show_trump && trump_img != nullptr) trump_img->set_source(icon(trump));
  });
}

void GameScreen::set_message(const std::string& text) {
  post([this, text] {
    model_.message = text;
    set_text(message_label, model_.message);
  });
}

void GameScreen::set_button_disabled(game::TableButton button, bool disabled) {
  post([this, button, disabled] {
    if (auto* b = TableParts::button(*this, button)) b->setDisabled(disabled);
  });
}

void GameScreen::set_button_text(game::TableButton button, const std::string& text) {
  post([this, button, text] { set_text(TableParts::button(*this, button), text); });
}

void GameScreen::set_calling_button_disabled(int suit_ind, bool disabled) {
  post([this, suit_ind, disabled] {
    if (suit_ind < 0 || suit_ind > 5) return;
    if (auto* b = calling_buttons[static_cast<std::size_t>(suit_ind)]) b->setDisabled(disabled);
  });
}

void GameScreen::play_sound(shell::SoundSlot slot) {
  const bool on =
      shell::app_state().settings.with([](const shell::Settings& s) { return s.sound_effect_on; });
  if (!on) return;
  post([this, slot] {
    if (table_hooks().play_sound) table_hooks().play_sound(slot);
  });
}

}  // namespace tarnwick::table
