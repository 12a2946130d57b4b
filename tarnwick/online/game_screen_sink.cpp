/*
 * Turns what the online table wants shown into calls on the game screen, and carries the user's
 * plays, burials and calls back to the table. Drawing goes from the table through the sink to the
 * screen. Decisions come the other way, and a send that fails leaves the turn open for another
 * try. Both directions share the screen's model, which supplies the trump for ordering cards, and
 * the seated human player, which exists only between entering and leaving a table. Delayed steps
 * check that the sink and the table's epoch are still the ones they were scheduled for.
 */
#include <tarnwick/online/game_screen_sink.h>

#include <tarnwick/game/human_player.h>
#include <tarnwick/game/round_texts.h>
#include <tarnwick/online/online_table.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>

#include <tarnlog/logger.h>
#include <uiclock/schedule_once.h>

#include <algorithm>
#include <utility>

namespace tarnwick::online {

namespace {

using game::TableButton;
using table::GameScreen;

// At a table the cards are ordered by the trump the table shows.
game::CardOrder card_order(const GameScreen& screen) {
  // The trump is read from the model at the moment of the call, so a hand drawn before set_trump
  // keeps the old order until it is drawn again.
  return {screen.model().trump_suit, std::string(rulewright::LEAD_RANK)};
}

// play_sound deals with deal_start and deal_stop before it asks here, so those two cases only keep
// the switch complete.
std::optional<shell::SoundSlot> slot_of(Sound sound) {
  switch (sound) {
    case Sound::call:
      return shell::SoundSlot::sound_call;
    case Sound::anti_call:
      return shell::SoundSlot::sound_anti_call;
    case Sound::deal_start:
      return shell::SoundSlot::sound_deal_cards;
    case Sound::deal_stop:
      return std::nullopt;  // it stops the dealing sound
    case Sound::play_card:
      return shell::SoundSlot::sound_play_card;
    case Sound::flush:
      return shell::SoundSlot::sound_flush;
    case Sound::tractor:
      return shell::SoundSlot::sound_tractor;
  }
  return std::nullopt;
}

TableButton button_of(Control control) {
  switch (control) {
    case Control::start:
      return TableButton::start;
    case Control::leave:
      return TableButton::leave;
    case Control::reselect:
      return TableButton::reselect;
  }
  return TableButton::reselect;
}

// The count is put between two halves of the sentence, in the language game::pick chooses.
std::string burial_count_text(std::size_t selected) {
  return game::pick("你选了 ", "You've selected ") + std::to_string(selected) +
         game::pick(" 张牌，点击“确定”按钮将其放到底牌。",
                    " cards, click the 'Assign' button to put them to the bottom.");
}

}  // namespace

GameScreenSink::GameScreenSink(GameScreen& screen, OnlineTable& table)
    : screen_(screen), table_(table), alive_(std::make_shared<bool>(true)) {
  screen_.set_decisions(this);
}

GameScreenSink::~GameScreenSink() {
  *alive_ = false;
  // The screen holds a plain pointer to this object, so it must be withdrawn before the sink is
  // gone.
  screen_.set_decisions(nullptr);
}

void GameScreenSink::later(double seconds, std::function<void()> step) {
  // The epoch is copied now and compared when the step fires: a step scheduled at epoch 7 is
  // dropped if the table has reached 8.
  uiclock::schedule_once(
      [alive = std::weak_ptr<bool>(alive_), epoch = table_.epoch(), this, step = std::move(step)] {
        // The alive test must come first, because reading the epoch goes through `this`, which is
        // gone once the pointer has expired.
        if (!alive.expired() && epoch == table_.epoch()) step();
      },
      seconds);
}

void GameScreenSink::set_seat(PlayerNo player_no, const SeatView& seat) {
  std::optional<long long> level;
  if (seat.title_level) level = *seat.title_level;
  // Both branches pass the same nickname, avatar and level; an absent level stays absent.
  if (seat.person) {
    screen_.update_person_display(player_no, seat.nickname, seat.avatar, level);
  } else {
    screen_.update_player_local_display(player_no, seat.nickname, seat.avatar, level);
  }
}

void GameScreenSink::set_seat_label(PlayerNo player_no, const std::string& text) {
  screen_.set_seat_label(player_no, text);
}

void GameScreenSink::show_play(PlayerNo player_no, const rulewright::Cards& cards) {
  // The play is wrapped as a trick of one entry, with no call card and no status beside it.
  screen_.update_trick_display(rulewright::Trick{{player_no.number(), cards}}, player_no,
                               std::nullopt, std::nullopt, card_order(screen_));
}

void GameScreenSink::show_call_card(PlayerNo player_no, rulewright::Card card, CallCardShow how) {
  // The screen takes the way of showing as a number: 0 face down, 1 face up, 2 for any other
  // value.
  const int status = how == CallCardShow::face_down ? 0 : how == CallCardShow::face_up ? 1 : 2;
  screen_.update_trick_display({}, player_no, card, status);
}

void GameScreenSink::clear_tricks() { screen_.clear_trick_display(); }

void GameScreenSink::clear_tricks_later() {
  later(TRICKS_CLEARED_AFTER, [this] { screen_.clear_trick_display(); });
}

void GameScreenSink::clear_round() { screen_.clear_host_label(true); }

// With no user seated only the display changes; open_turn later copies the round's hand to the
// seat.
void GameScreenSink::set_hand(const rulewright::Cards& hand) {
  // At a table the GUI thread owns the seat's hand.
  if (const auto& human = screen_.user_seat()) human->hand = hand;
  screen_.update_hand_display(hand, card_order(screen_));
}

void GameScreenSink::set_bottom(BottomShow show, const rulewright::Cards& cards) {
  switch (show) {
    case BottomShow::none:
      screen_.clear_bottom_area();
      break;
    case BottomShow::card_back:
      screen_.update_bottom_display(1, cards);
      break;
    case BottomShow::face_up:
      screen_.update_bottom_display(2, cards);
      break;
  }
}

void GameScreenSink::move_bottom(PlayerNo player_no, BottomFlight flight) {
  // deal_card and deal_pick_up make the same linear movement over DEAL_WAIT_TIME, while pick_up
  // leaves the timing to the screen's defaults.
  switch (flight) {
    case BottomFlight::deal_card:
      screen_.animate_pickup_bottom(player_no, shell::DEAL_WAIT_TIME, game::Transition::linear);
      break;
    case BottomFlight::pick_up:
      screen_.animate_pickup_bottom(player_no);
      break;
    case BottomFlight::deal_pick_up:
      screen_.animate_pickup_bottom(player_no, shell::DEAL_WAIT_TIME, game::Transition::linear);
      break;
    case BottomFlight::put_down:
      screen_.animate_assign_bottom(player_no);
      break;
  }
}

void GameScreenSink::set_trump(const std::optional<TrumpName>& called_suit,
                               const std::optional<TrumpName>& trump_suit) {
  // The table's handlers (the play check, the hand's order, the calling buttons) read them from
  // the table's model.
  screen_.update_trump_display(called_suit.has_value(), trump_suit.has_value(),
                               text_of(called_suit), text_of(trump_suit));
}

void GameScreenSink::set_attack_score(std::optional<std::int64_t> score) {
  // Without a score the round's total is shown, and without that 0.
  const std::int64_t shown = score.value_or(table_.state().round.total_attack_score.value_or(0));
  // The clamp keeps the cast to int in range: -40 shows as 0, and anything above 1048576 shows as
  // 1048576.
  screen_.update_score_display(static_cast<int>(std::clamp<std::int64_t>(shown, 0, 1 << 20)));
}

void GameScreenSink::set_message(const std::string& text) { screen_.set_message(text); }

void GameScreenSink::set_control(Control control, bool enabled) {
  screen_.set_button_disabled(button_of(control), !enabled);
}

void GameScreenSink::set_calling_buttons(const std::array<std::optional<bool>, 6>& enabled) {
  // An entry with no value leaves its button as it is: {true, none, false, ...} enables button 0,
  // skips 1 and disables 2.
  for (std::size_t i = 0; i < enabled.size(); ++i)
    if (enabled[i]) screen_.set_calling_button_disabled(static_cast<int>(i), !*enabled[i]);
}

void GameScreenSink::play_sound(Sound sound) {
  // The dealing sound plays over and over while the deal runs.
  if (sound == Sound::deal_start) {
    // Start and stop must name the same slot, or the loop would go on after the deal.
    screen_.play_looped_sound(shell::SoundSlot::sound_deal_cards);
  } else if (sound == Sound::deal_stop) {
    screen_.stop_sound(shell::SoundSlot::sound_deal_cards);
  } else if (const auto slot = slot_of(sound)) {
    screen_.play_sound(*slot);
  }
}

void GameScreenSink::open_turn(const TurnOpening& turn) {
  const auto human = screen_.user_seat();
  if (!human) return;
  const auto& round = table_.state().round;
  rulewright::Trick trick;
  for (const auto& play : round.trick_in_progress)
    trick.emplace_back(play.player_no.number(), play.cards);
  // The seat gets its hand and anti-call suits before its turn opens, so the turn never starts on
  // those of an earlier one.
  human->hand = round.hand;
  std::vector<std::string> anti_suits;
  for (const TrumpName& name : round.anti_suits) anti_suits.push_back(name.str());
  human->set_anti_suits(std::move(anti_suits));
  // A turn opens with the selection empty, whatever the last turn left.
  screen_.clear_selection();
  const bool play = turn.kind == TurnKind::play;
  // The card order is fixed here once and used again for drawing the hand below, so the turn and
  // the display agree.
  game::UserTurn opened{play ? game::TurnKind::play : game::TurnKind::burial,
                        round.hand,
                        std::move(trick),
                        round.saved_hands,
                        screen_.model().called_suit,
                        card_order(screen_)};
  human->open_turn(screen_, opened);
  screen_.update_hand_display(round.hand, opened.order);
  // The button is enabled only after the human's turn is open, so a press finds a turn to act on.
  screen_.set_button_disabled(play ? TableButton::play : TableButton::assign, false);
  if (!turn.notice.empty()) screen_.set_message(turn.notice);
}

void GameScreenSink::close_turn(TurnKind kind) {
  if (const auto human = screen_.user_seat()) human->close_turn(screen_);
  // The button is disabled even when no user is seated.
  screen_.set_button_disabled(kind == TurnKind::play ? TableButton::play : TableButton::assign,
                              true);
}

void GameScreenSink::play(const rulewright::Cards& cards, const game::ThrowVerdict& verdict) {
  // After a failed throw the verdict's cards go out in place of the chosen ones, and the notice is
  // shown only once they have been accepted for sending.
  if (table_.confirm_play(verdict.is_flush_failed ? verdict.flush_failed_cards : cards)) {
    if (!verdict.flush_notice.empty()) screen_.set_message(verdict.flush_notice);
    return;
  }
  // Nothing went out: the user chooses again, or, with the table out of reach, not at all.
  if (!table_.channel_reachable()) screen_.clear_selection();
  screen_.set_button_disabled(TableButton::play, false);
}

void GameScreenSink::bury(const rulewright::Cards& cards, const std::string& refusal) {
  // A refused burial never reaches the table: the reason is shown, and the selection and the
  // button are left alone.
  if (!refusal.empty()) {
    screen_.set_message(refusal);
  } else if (table_.confirm_burial(cards)) {
    screen_.clear_selection();
  } else {
    // The selection is kept here, so the same cards can be confirmed again.
    screen_.set_button_disabled(TableButton::assign, false);
  }
}

void GameScreenSink::call(int suit_ind) { table_.call_trump(suit_ind); }

void GameScreenSink::selection_changed(std::size_t count) {
  const auto& turn = table_.state().turn;
  if (!turn || turn->kind != TurnKind::burial || !screen_.user_seat()) return;
  const auto selected = static_cast<int>(count);
  // A repeated count writes nothing, so another message on the line stays. The count starts at 0,
  // so a first report of 0 is silent too.
  if (selected == count_shown_) return;
  screen_.set_message(burial_count_text(count));
  count_shown_ = selected;
}

void GameScreenSink::table_entered() {
  // The user's own seat, which no table event draws, shows the user as the settings and the
  // records have it now, at every table.
  screen_.update_player_local_display(THE_USER, std::nullopt, std::nullopt,
                                      shell::app_state().player_records.get().current_title_level);
  // Each table gets a new player for seat 0, so no hand or open turn carries over from the last
  // one.
  screen_.set_user_seat(
      std::make_shared<game::HumanPlayer>(0, rulewright::NO_TRUMP_SUIT, rulewright::LEAD_RANK));
}

void GameScreenSink::table_left() {
  // Cards raised for a play that never went out come down with the table.
  screen_.clear_selection();
  // From here open_turn and selection_changed return early, until table_entered seats a player
  // again.
  screen_.set_user_seat(nullptr);
}

}  // namespace tarnwick::online
