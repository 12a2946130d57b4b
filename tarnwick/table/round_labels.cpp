/*
 * Keeps the table's labels, buttons, suit icons and sounds up to date. The update methods hand
 * their work to post(); inside it the new value is written to model_ first and then copied to the
 * widget, so the model holds the value even where a widget is missing. The draw functions and
 * set_button do their work at once and are meant to be called from posted work or a press handler.
 * Sounds go out through hooks_, any of which may be unset.
 */
#include <tarnwick/game/round_texts.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/gui_thread.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/table_hooks.h>
#include <tarnwick/table/table_parts.h>

namespace tarnwick::table {

namespace {

bool sound_effect_on(shell::AppState& state) {
  return state.settings.with([](const shell::Settings& s) { return s.sound_effect_on; });
}

// A null label is skipped, so callers need no check of their own.
void set_text(widgetry::Label* label, const std::string& text) {
  if (label != nullptr) label->set_text(qtext(text));
}

}  // namespace

// The seat indexes the arrays unchecked: callers must pass 0 to 3.
void GameScreen::draw_seat_label(int seat) {
  const auto n = static_cast<std::size_t>(seat);
  set_text(player_host_label[n], model_.seats[n].label);
}

void GameScreen::draw_button(game::TableButton button) {
  widgetry::RoundedButton* b = TableParts::button(*this, button);
  if (b == nullptr) return;
  // A lookup with find adds no entry, so a button that was never set keeps its look.
  const auto shown = model_.buttons.find(button);
  if (shown == model_.buttons.end()) return;
  // Enabled state and caption are optional apart from each other; one that was never set leaves
  // that side of the widget alone.
  if (shown->second.enabled) b->setDisabled(!*shown->second.enabled);
  if (shown->second.caption) set_text(b, *shown->second.caption);
}

void GameScreen::draw_calling_button(int suit_ind) {
  const auto i = static_cast<std::size_t>(suit_ind);
  // Until the model has a value for this button, the widget keeps its own state.
  if (auto* b = calling_buttons[i]; b != nullptr && model_.calling_enabled[i])
    b->setDisabled(!*model_.calling_enabled[i]);
}

void GameScreen::draw_message() { set_text(message_label, model_.message); }

// An empty argument keeps what the model holds: after set_button(play, false) the caption is the
// same as before. Both known values are then drawn again.
void GameScreen::set_button(game::TableButton button, std::optional<bool> enabled,
                            std::optional<std::string> caption) {
  ButtonModel& shown = model_.buttons[button];
  if (enabled) shown.enabled = enabled;
  if (caption) shown.caption = std::move(caption);
  draw_button(button);
}

void GameScreen::clear_host_label(bool is_multi) {
  post([this, is_multi] {
    using game::TableButton;
    TableModel& model = model_;
    model.hand.clear();
    model.raised.clear();
    table::clear_selection(model);
    // Published after hand and selection are emptied, so that the empty selection is what goes
    // out.
    publish_selection();
    model.host_player.reset();
    model.host_partner.reset();
    model.called_suit.reset();
    model.trump_suit.reset();
    model.message.clear();
    model.attack_score.reset();
    hand_fan->show_hand(true);
    for (int seat = 0; seat < 4; ++seat) {
      model.seats[static_cast<std::size_t>(seat)].label.clear();
      draw_seat_label(seat);
    }
    set_button(TableButton::play, false);
    for (int k = 0; k < 6; ++k) {
      model.calling_enabled[static_cast<std::size_t>(k)] = false;
      draw_calling_button(k);
    }
    set_button(TableButton::assign, false);
    const QString empty = TableParts::empty_image(*this);
    if (called_img != nullptr) called_img->set_source(empty);
    if (trump_img != nullptr) trump_img->set_source(empty);
    draw_message();
    set_text(score_label_2, "");
    // The buttons below are reset for the single-player table only; at a multiplayer table they
    // keep their state.
    if (is_multi) return;
    set_button(TableButton::save, false);
    set_button(TableButton::history, false);
    set_button(TableButton::auto_play, false, game::language_text("auto_button_text"));
  });
}

void GameScreen::set_seat_label(game::PlayerNo seat_no, const std::string& text) {
  post([this, seat = seat_no.number(), text] {
    // A seat outside 0 to 3 is dropped here, before it can index the model.
    if (seat < 0 || seat > 3) return;
    model_.seats[static_cast<std::size_t>(seat)].label = text;
    draw_seat_label(seat);
  });
}

// The host is stored even when it is empty or outside 0 to 3, but then no label is written. Labels
// of other seats are left as they are.
void GameScreen::update_host_label(std::optional<game::PlayerNo> host_player) {
  post([this, host_player = game::number_of(host_player)] {
    model_.host_player = host_player;
    const std::optional<int> host = model_.host_player;
    if (host && *host >= 0 && *host <= 3) {
      model_.seats[static_cast<std::size_t>(*host)].label = game::language_text("player_host_text");
      draw_seat_label(*host);
    }
    set_button(game::TableButton::assign, false);
    model_.message.clear();
    draw_message();
  });
}

// Writes scores to the seats other than the host's, or clears them. With host 1, partner 3 and
// scores 10, 20, 30, 40, seats 0, 2 and 3 show 10, 30 and 40. With clear_score set, seats 0 and 2
// are emptied, seats 1 and 3 keep their labels, and the scores are ignored.
void GameScreen::update_player_score(std::optional<std::array<int, 4>> scores, bool clear_score,
                                     std::optional<game::PlayerNo> host_player,
                                     std::optional<game::PlayerNo> host_partner) {
  post([this, scores, clear_score, host_player = game::number_of(host_player),
        host_partner = game::number_of(host_partner)] {
    TableModel& model = model_;
    model.host_player = host_player;
    model.host_partner = host_partner;
    const std::optional<int> host = model.host_player;
    const std::optional<int> partner = model.host_partner;
    for (int i = 0; i < 4; ++i) {
      // An empty host equals no seat number, so then no seat is skipped here.
      if (host == i) continue;
      std::string& label = model.seats[static_cast<std::size_t>(i)].label;
      if (clear_score) {
        if (partner == i) continue;
        label.clear();
      } else if (scores) {
        label = std::to_string((*scores)[static_cast<std::size_t>(i)]);
      } else {
        // With neither scores nor clearing, the call just stores host and partner.
        continue;
      }
      draw_seat_label(i);
    }
  });
}

void GameScreen::update_score_display(int score) {
  post([this, score] {
    model_.attack_score = score;
    set_text(score_label_2, std::to_string(*model_.attack_score));
  });
}

// Each flag decides whether its suit is stored and drawn; a suit whose flag is false is ignored,
// even if given. A flagged suit that is empty replaces the old one, and suit_icon picks the icon
// for no suit.
void GameScreen::update_trump_display(bool show_called, bool show_trump,
                                      const std::optional<std::string>& called_suit,
                                      const std::optional<std::string>& trump_suit) {
  post([this, show_called, show_trump, called_suit, trump_suit] {
    TableModel& model = model_;
    if (show_called) model.called_suit = called_suit;
    if (show_trump) model.trump_suit = trump_suit;
    const std::optional<std::string>& called = model.called_suit;
    const std::optional<std::string>& trump = model.trump_suit;
    const auto icon = [this](const std::optional<std::string>& suit) {
      return TableParts::card_file(
          *this, shell::suit_icon(suit ? std::optional<std::string_view>(*suit) : std::nullopt));
    };
    if (show_called && called_img != nullptr) called_img->set_source(icon(called));
    if (show_trump && trump_img != nullptr) trump_img->set_source(icon(trump));
  });
}

void GameScreen::set_message(const std::string& text) {
  post([this, text] {
    model_.message = text;
    draw_message();
  });
}

void GameScreen::set_button_disabled(game::TableButton button, bool disabled) {
  // Callers speak of disabled, the model of enabled, hence the negation.
  post([this, button, disabled] { set_button(button, !disabled); });
}

void GameScreen::set_button_text(game::TableButton button, const std::string& text) {
  post([this, button, text] { set_button(button, std::nullopt, text); });
}

void GameScreen::set_calling_button_disabled(int suit_ind, bool disabled) {
  post([this, suit_ind, disabled] {
    if (suit_ind < 0 || suit_ind > 5) return;
    model_.calling_enabled[static_cast<std::size_t>(suit_ind)] = !disabled;
    draw_calling_button(suit_ind);
  });
}

void GameScreen::play_looped_sound(shell::SoundSlot slot) {
  // The setting is read at the time of the call, not when the posted work runs.
  if (!sound_effect_on(state_)) return;
  post([this, slot] {
    // The loop flag is set before playback starts, so that the sound loops from its first run.
    if (hooks_.set_sound_loop) hooks_.set_sound_loop(slot, true);
    if (hooks_.play_sound) hooks_.play_sound(slot);
  });
}

// The sound setting is not asked here, so a loop started before the user turned sounds off can
// still be stopped. The loop flag is cleared as well, because play_sound does not touch it.
void GameScreen::stop_sound(shell::SoundSlot slot) {
  post([this, slot] {
    if (hooks_.set_sound_loop) hooks_.set_sound_loop(slot, false);
    if (hooks_.stop_sound) hooks_.stop_sound(slot);
  });
}

void GameScreen::play_sound(shell::SoundSlot slot) {
  if (!sound_effect_on(state_)) return;
  post([this, slot] {
    if (hooks_.play_sound) hooks_.play_sound(slot);
  });
}

}  // namespace tarnwick::table
