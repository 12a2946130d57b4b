/*
 * Turns the calls a round makes on its view into calls on the table and on the application's sound
 * and popup callbacks. Delayed table draws go through later(), which notes the epoch when called
 * and drops the draw if the epoch has changed by the time it is due. Popup calls go through
 * on_gui(), which makes no such check. The hand, the message line, the buttons, the scores and the
 * replay bypass both and reach the table before the call returns.
 */
#include <tarnwick/table/table_round_view.h>

#include <tarnwick/game/trick_replay.h>
#include <uiclock/schedule_once.h>

namespace tarnwick::table {

namespace {

// The match is exact, and any text other than the two back modes, an empty one included, falls
// through to linear instead of raising an error.
game::Transition transition_of(const std::string& t_mode) {
  if (t_mode == "in_back") return game::Transition::in_back;
  if (t_mode == "out_back") return game::Transition::out_back;
  return game::Transition::linear;
}

}  // namespace

TableRoundView::TableRoundView(game::TableView& table, shell::Guarded<shell::RoundState>& round,
                               std::function<std::uint64_t()> epoch, RoundSounds sounds,
                               RoundPopups popups)
    : table_(table),
      round_(round),
      epoch_(std::move(epoch)),
      sounds_(std::move(sounds)),
      popups_(std::move(popups)) {}

// Queued draws capture `this`, so they may run only while the view exists. The closure holds a
// weak pointer to alive_, whose lock fails once the view is destroyed, and its own copy of the
// epoch function, so the check itself reads no member. Example: a draw asked for at epoch 4 that
// comes due at epoch 5 is skipped.
void TableRoundView::later(double delay, std::function<void()> draw) const {
  // Read before scheduling, not inside the closure: a later reset then shows up as a difference.
  // The function is called without a test, so it must not be empty.
  const std::uint64_t epoch = epoch_();
  uiclock::schedule_once(
      [alive = std::weak_ptr<int>(alive_), now = epoch_, epoch, draw = std::move(draw)] {
        if (alive.lock() && now() == epoch) draw();
      },
      delay);
}

// Neither the epoch nor the view's lifetime is checked, so `show` must not capture `this`; callers
// copy the popup callback they need into it instead.
void TableRoundView::on_gui(double delay, std::function<void()> show) {
  uiclock::schedule_once(std::move(show), delay);
}

void TableRoundView::clear_host_label(double delay, bool is_multi) {
  // The flag is cleared inside the delayed draw, so it stays set until the delay has passed, and
  // is left alone if the draw is dropped.
  later(delay, [this, is_multi] {
    // A new round starts without the last one's auto play.
    round_.with([](shell::RoundState& r) { r.is_auto_play = false; });
    table_.clear_host_label(is_multi);
  });
}

void TableRoundView::clear_trick_display(double delay) {
  later(delay, [this] { table_.clear_trick_display(); });
}

void TableRoundView::clear_bottom_box(double delay) {
  later(delay, [this] { table_.clear_bottom_area(); });
}

void TableRoundView::update_bottom_display(double delay, int show_bottom,
                                           const rulewright::Cards& bottom_cards) {
  // The cards are captured by value because the caller's reference need not last until the draw
  // runs.
  later(delay, [this, show_bottom, bottom_cards] {
    table_.update_bottom_display(show_bottom, bottom_cards);
  });
}

// The delay is ignored, and with it the epoch check.
void TableRoundView::update_hand_display(double, const rulewright::Cards& hand) {
  // Ordered on the thread that changes the hand, now, as the round's thread has always seen it.
  table_.update_hand_display(hand, game::round_card_order());
}

void TableRoundView::update_host_label(double delay, int host_player) {
  later(delay, [this, host_player] { table_.update_host_label(game::PlayerNo(host_player)); });
}

void TableRoundView::update_trump_display(double delay, bool show_called, bool show_trump,
                                          const std::optional<std::string>& called_suit,
                                          const std::optional<std::string>& trump_suit) {
  later(delay, [this, show_called, show_trump, called_suit, trump_suit] {
    table_.update_trump_display(show_called, show_trump, called_suit, trump_suit);
  });
}

void TableRoundView::update_trick_display(double delay, const rulewright::Trick& trick,
                                          int player_id,
                                          std::optional<rulewright::Card> called_card,
                                          std::optional<int> card_status) {
  // The trick is copied as it stands now, so cards added to it during the delay do not appear
  // early. The card order, in contrast, is fetched only when the draw runs.
  later(delay, [this, trick, player_id, called_card, card_status] {
    table_.update_trick_display(trick, game::PlayerNo(player_id), called_card, card_status,
                                game::round_card_order());
  });
}

void TableRoundView::animate_pickup_bottom(double delay, int player_id, double duration,
                                           const std::string& t_mode) {
  // Resolved before scheduling, so the closure carries the enum value and no reference to the
  // caller's string.
  const game::Transition t = transition_of(t_mode);
  later(delay, [this, player_id, duration, t] {
    table_.animate_pickup_bottom(game::PlayerNo(player_id), duration, t);
  });
}

void TableRoundView::animate_assign_bottom(double delay, int player_id) {
  later(delay, [this, player_id] { table_.animate_assign_bottom(game::PlayerNo(player_id)); });
}

void TableRoundView::set_message(const std::string& text) { table_.set_message(text); }

void TableRoundView::set_disabled(game::TableButton button, bool disabled) {
  table_.set_button_disabled(button, disabled);
}

void TableRoundView::set_calling_disabled(int index, bool disabled) {
  table_.set_calling_button_disabled(index, disabled);
}

void TableRoundView::set_host_label(int seat, const std::string& text) {
  // Even with a delay of 0 this goes through the scheduler and the epoch check, unlike the message
  // and button writes above.
  later(0, [this, seat, text] { table_.set_seat_label(game::PlayerNo(seat), text); });
}

void TableRoundView::update_score_display(int score) { table_.update_score_display(score); }

void TableRoundView::update_player_score(const std::array<int, 4>& scores, bool clear_score,
                                         std::optional<int> host_player,
                                         std::optional<int> host_partner) {
  table_.update_player_score(scores, clear_score, game::player_no_of(host_player),
                             game::player_no_of(host_partner));
}

void TableRoundView::replay_tricks(const std::vector<rulewright::Trick>& tricks,
                                   const std::optional<rulewright::Trick>& trick_in_progress,
                                   game::RoundPacer& pacer) {
  // The replay gets the table directly, so the epoch check in later() does not cover it; the
  // pacer's stop token is what it is given to stop on.
  game::replay_tricks(tricks, trick_in_progress, game::RoundControl{pacer.stop_token(), &table_});
}

bool TableRoundView::sound_loaded(shell::SoundSlot slot) {
  // Calling an empty std::function throws, so emptiness is tested first; without a callback every
  // slot reads as not loaded.
  return sounds_.loaded && sounds_.loaded(slot);
}

void TableRoundView::play_sound(shell::SoundSlot slot) {
  if (sounds_.play) sounds_.play(slot);
}

void TableRoundView::stop_sound(shell::SoundSlot slot) {
  if (sounds_.stop) sounds_.stop(slot);
}

void TableRoundView::set_sound_loop(shell::SoundSlot slot, bool on) {
  if (sounds_.set_loop) sounds_.set_loop(slot, on);
}

void TableRoundView::open_records_popup(double delay, bool is_in_winning_team) {
  // The callback is copied now but tested for emptiness when the closure runs.
  on_gui(delay, [open = popups_.open_records, is_in_winning_team] {
    if (open) open(is_in_winning_team);
  });
}

void TableRoundView::update_player_records(const game::RoundRecordsInput& input,
                                           std::function<void(game::RecordsUpdate)> done) {
  // Capturing the table's address instead of `this` makes the closure independent of the view, but
  // the table must still exist when it runs.
  game::TableView* table = &table_;
  on_gui(0, [update = popups_.update_records, table, input, done = std::move(done)] {
    // `done` is called on this path too, with a default update, so a caller that continues from it
    // is not left waiting when there is no popup callback.
    if (!update) return done({});
    const RecordsAward award = update(input);
    // The message is written before `done`, so the award's text is already on the table when the
    // caller's continuation starts.
    table->set_message(award.message);
    done(award.update);
  });
}

void TableRoundView::update_records_popup(double delay, game::RecordsUpdate update) {
  on_gui(delay, [show = popups_.update_records_popup, update] {
    if (show) show(update);
  });
}

void TableRoundView::show_level_up_img(double delay, bool show) {
  on_gui(delay, [picture = popups_.show_records_picture, show] {
    if (picture) picture(false, show);
  });
}

void TableRoundView::show_title_up_img(double delay, bool show) {
  on_gui(delay, [picture = popups_.show_records_picture, show] {
    if (picture) picture(true, show);
  });
}

void TableRoundView::open_warning_popup(double delay, const std::string& title,
                                        const std::string& message, bool disable_button) {
  on_gui(delay, [open = popups_.open_warning, title, message, disable_button] {
    if (open) open(title, message, disable_button);
  });
}

void TableRoundView::open_login_popup(double delay) {
  on_gui(delay, [open = popups_.open_login] {
    if (open) open();
  });
}

void TableRoundView::after_records_popup(std::function<void()> then) {
  // `then` must not be empty: without an after_records callback it is called directly. That path
  // is scheduled as well, so `then` runs on the GUI thread in both cases.
  on_gui(0, [after = popups_.after_records, then = std::move(then)] {
    if (after) {
      after(then);
    } else {
      then();
    }
  });
}

}  // namespace tarnwick::table
