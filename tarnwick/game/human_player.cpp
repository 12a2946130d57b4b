/*
 * Runs one turn of the user: opens it on the seat and the table, waits in short ticks for a
 * confirmed play, and closes it with the cards to be played. The waiting thread and the table's
 * handlers meet in the seat events and in a few fields behind one mutex. Between ticks the turn
 * looks at the stop, at auto play and at replay requests; when the time is up, a temporary bot
 * chooses. A stopped round gives back empty cards.
 */
#include <rulewright/bot/rule_based_bot.h>
#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/game/round_texts.h>
#include <tarnwick/game/trick_replay.h>
#include <tarnwick/shell/app_state.h>

#include <algorithm>
#include <utility>

namespace tarnwick::game {

using rulewright::Card;
using rulewright::Cards;
using rulewright::Trick;

HumanPlayer::HumanPlayer(int player_id_, rulewright::TrumpSuit trump_suit_,
                         rulewright::TrumpRank trump_rank_)
    : PlayerRecord(player_id_, trump_suit_, trump_rank_) {}

void HumanPlayer::set_burial_refusal(std::string text) {
  std::lock_guard lock(mutex_);
  burial_refusal_ = std::move(text);
}

std::string HumanPlayer::take_burial_refusal() {
  std::lock_guard lock(mutex_);
  // Read and emptied under one lock, so a text is handed out once; a second take gives an empty
  // string.
  return std::exchange(burial_refusal_, {});
}

void HumanPlayer::set_flush_notice(std::string text) {
  std::lock_guard lock(mutex_);
  flush_notice_ = std::move(text);
}

std::string HumanPlayer::take_flush_notice() {
  std::lock_guard lock(mutex_);
  return std::exchange(flush_notice_, {});
}

bool HumanPlayer::has_anti_called() const {
  std::lock_guard lock(mutex_);
  return has_anti_called_;
}

void HumanPlayer::set_has_anti_called(bool on) {
  std::lock_guard lock(mutex_);
  has_anti_called_ = on;
}

std::vector<std::string> HumanPlayer::anti_suits() const {
  std::lock_guard lock(mutex_);
  return anti_suits_;
}

void HumanPlayer::set_anti_suits(std::vector<std::string> suits) {
  std::lock_guard lock(mutex_);
  anti_suits_ = std::move(suits);
}

void HumanPlayer::open_turn(Decision decision) {
  std::lock_guard lock(mutex_);
  // Copied here, on the thread that owns the hand, so that another thread can ask for turn_hand()
  // without touching `hand` itself.
  turn_hand_ = hand;
  decision_ = decision;
}

void HumanPlayer::close_turn() {
  std::lock_guard lock(mutex_);
  // decision_ keeps its last value, which is why awaits_play() also asks whether a turn is open.
  turn_hand_.reset();
}

void HumanPlayer::open_turn(TableView& table, const UserTurn& turn) {
  // The mutex is released again before the table is called, so a table that asks the seat back
  // does not deadlock on it.
  open_turn(turn.kind);
  table.open_turn(turn);
}

void HumanPlayer::close_turn(TableView& table) {
  close_turn();
  table.close_turn();
}

UserTurn round_user_turn(TurnKind kind, const Cards& hand, const Trick& trick) {
  return shell::app_state().round.with([&](const shell::RoundState& r) {
    return UserTurn{kind, hand, trick, r.saved_hands, r.called_suit, {r.trump_suit, r.trump_rank}};
  });
}

std::optional<Cards> HumanPlayer::turn_hand() const {
  std::lock_guard lock(mutex_);
  return turn_hand_;
}

bool HumanPlayer::awaits_play() const {
  std::lock_guard lock(mutex_);
  return turn_hand_.has_value() && decision_ == Decision::play;
}

Cards HumanPlayer::automatic_play(const Trick& trick) const {
  // The bot plays from a copy, so the chosen cards are still in this seat's hand afterwards.
  rulewright::RuleBasedBot bot(player_id, trump_suit, trump_rank);
  bot.score = score;
  bot.partner_id = partner_id;
  bot.suit_empty_players = suit_empty_players;
  bot.hand = hand;
  return bot.play(trick);
}

Cards HumanPlayer::end_turn(Cards cards) {
  close_turn(control.table());
  control.table().set_button_disabled(TableButton::play, true);
  return cards;
}

bool HumanPlayer::serve_trick_history(const Trick& trick) {
  TableView& view = control.table();
  view.clear_selection();
  view.update_hand_display(hand, round_card_order());
  const int chosen = shell::app_state().game.with(
      [](const shell::GameParams& g) { return g.tunables.num_tricks_chosen; });
  const std::vector<Trick> tricks = shell::app_state().round.with([chosen](shell::RoundState& r) {
    // The last `chosen` tricks, or fewer when the history is shorter: 3 chosen of 2 finished gives
    // 2. A negative setting becomes 0 before the cast; cast as it is, -1 would be a huge number
    // and select the whole history.
    const auto count = std::min<std::size_t>(r.trick_history.size(),
                                             static_cast<std::size_t>(std::max(chosen, 0)));
    return std::vector<Trick>(r.trick_history.end() - static_cast<std::ptrdiff_t>(count),
                              r.trick_history.end());
  });
  if (!replay_tricks(tricks, trick, control)) return false;
  if (!control.sleep(2.0)) return false;
  view.set_message(language_text("play_message_0"));
  // Cleared after the replay, so requests made while it ran do not start another.
  ready_to_show_trick_history.clear();
  return control.sleep(3.0);
}

Cards HumanPlayer::play(const Trick& trick, bool is_multi) {
  shell::AppState& app = shell::app_state();
  app.round.with([&](shell::RoundState& r) {
    // shared_from_this() throws unless a shared_ptr already owns the seat.
    r.human_player = shared_from_this();
    r.trick_in_progress = trick;
  });
  if (control.stopped()) return {};
  TableView& view = control.table();
  view.clear_selection();
  // Cleared before the turn opens: a leftover confirmation is dropped, and one made once the turn
  // is open is kept.
  ready_to_play.clear();
  open_turn(view, round_user_turn(TurnKind::play, hand, trick));
  // Raised cards of an earlier selection come down.
  view.update_hand_display(hand, round_card_order());
  const auto auto_play = [&app] {
    return app.round.with([](const shell::RoundState& r) { return r.is_auto_play; });
  };
  if (auto_play()) {
    view.set_message("");
  } else {
    view.set_message(language_text("play_message_0"));
    view.set_button_disabled(TableButton::play, false);
  }

  // 600 ticks of 0.1 s make 60 s. A replay costs a single tick, however long it lasts.
  int thinking_time = THINKING_TICKS;
  for (;;) {
    // False stands for a time-out and for a stop alike, so the stop is checked next, before a bot
    // may choose.
    if (control.wait(ready_to_play, TICK_SECONDS)) break;
    if (control.stopped()) return end_turn({});
    if (auto_play()) return end_turn(automatic_play(trick));
    if (ready_to_show_trick_history.is_set() && !serve_trick_history(trick)) return end_turn({});
    if (--thinking_time <= 0) {
      view.set_message(language_text("play_message_6"));
      TARN_LOG_INFO("Thinking time is up, using auto play.");
      // Stays on after this turn: later turns are played by the bot after their first tick until
      // it is switched off.
      app.round.with([](shell::RoundState& r) { r.is_auto_play = true; });
      Cards choice = automatic_play(trick);
      view.set_button_disabled(TableButton::history, true);
      if (!is_multi) {
        view.set_button_disabled(TableButton::auto_play, false);
        view.set_button_text(TableButton::auto_play, language_text("manual_button_text"));
      }
      return end_turn(std::move(choice));
    }
  }

  ThrowVerdict verdict = ready_to_play.verdict();
  // Set for each confirmed play, so a notice left untaken by an earlier one is replaced.
  set_flush_notice(std::move(verdict.flush_notice));
  if (verdict.is_flush_failed) {
    TARN_LOG_INFO("Player {} played flush failed cards: {}", player_id,
                  tarnlog::repr(verdict.flush_failed_cards));
    return end_turn(std::move(verdict.flush_failed_cards));
  }
  return end_turn(ready_to_play.cards());
}

}  // namespace tarnwick::game
