/*
 * Plays one anti-call round: the players who may overcall the trump are asked in turn, and whoever
 * does so picks up the bottom cards and buries new ones. anti_calling copies the list of able
 * players, then sends each to human_turn or computer_turn. The turns communicate through the
 * shared RoundState: each anti-call raises the value the next must beat, and the cards buried
 * become the bottom the next caller picks up. Turns also shorten the list of able players there,
 * which later rounds read. A stop during any pause travels up as false and ends the round with no
 * outcome.
 */
#include <rulewright/rules/bottom.h>
#include <rulewright/rules/card_strength.h>
#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>
#include <tarnwick/game/anti_call_round.h>
#include <tarnwick/game/burial_prompt.h>
#include <tarnwick/game/calls.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/game/round_messages.h>
#include <tarnwick/game/round_texts.h>
#include <tarnwick/shell/app_state.h>

#include <algorithm>

namespace tarnwick::game {

namespace {

using rulewright::Card;
using rulewright::Cards;
using shell::RoundState;
using shell::SoundSlot;

// The pauses of the round, in seconds.
constexpr double STEP_PAUSE = 1.0;
constexpr double WAIT_ANTI_CALL_PAUSE = 3.0;
// The wait for a burial wakes this often to notice a stop, a refusal or a changed selection.
constexpr double BURIAL_POLL = 0.1;
constexpr double PICKUP_SECONDS = 0.4;

bool is_joker(std::string_view suit) { return suit == "BJ" || suit == "RJ"; }

// The position in suit_and_jokers is also the number of the calling button; -1 means the suit is
// not in that list.
int suit_ind_of(std::string_view suit) {
  const auto& order = shell::suit_and_jokers();
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] == suit) return static_cast<int>(i);
  return -1;
}

// Holds only references to the seats, the control and the shared round state, so it must not
// outlive the call that created it.
class AntiCallRound {
 public:
  AntiCallRound(const Seats& bots, const RoundControl& control)
      : bots_(bots), control_(control), view_(control.table()), round_(shell::app_state().round) {}

  // False when the stop came.
  bool human_turn(HumanPlayer& human, const std::vector<std::string>& anti_suits);
  // The suits are taken by value because the method sorts them.
  bool computer_turn(int player, std::vector<std::string> anti_suits);

 private:
  // Runs f on the guarded round state and passes its result on. Changes that belong together go
  // into a single call, so that no other user of the state sees half of them.
  template <class F>
  decltype(auto) with_round(F&& f) {
    return round_.with(std::forward<F>(f));
  }
  bool human_anti_call(HumanPlayer& human);
  bool computer_anti_call(int player, const std::string& suit);
  // The notice that others may still anti-call, unless the big joker, which none can beat, won.
  bool wait_for_others(const std::optional<std::string>& anti_called_trump);
  // Gives null for a number outside the table, negative ones included.
  rulewright::PlayerRecord* seat(int player) const {
    return player >= 0 && static_cast<std::size_t>(player) < bots_.size()
               ? bots_[static_cast<std::size_t>(player)]
               : nullptr;
  }

  const Seats& bots_;
  const RoundControl& control_;
  TableView& view_;
  shell::Guarded<RoundState>& round_;
};

// Offers the suits that beat the current anti-call and counts down until a press or the end of the
// time. Returns false only on a stop; passing and having nothing to offer both return true.
bool AntiCallRound::human_turn(HumanPlayer& human, const std::vector<std::string>& anti_suits) {
  const int bar = with_round([](const RoundState& r) { return r.anti_called_trump_value; });
  std::vector<std::string> enabled;
  for (const std::string& suit : anti_suits) {
    // A suit must be strictly higher: with a bar of 3, a suit worth 3 is left out and one worth 4
    // is offered.
    if (anti_call_value(suit) <= bar) continue;
    view_.set_calling_button_disabled(suit_ind_of(suit), false);
    enabled.push_back(suit);
  }
  // With nothing to offer there is no countdown, and the player's entry in the able list stays as
  // it is.
  if (enabled.empty()) return true;
  human.set_has_anti_called(false);
  // The window is open while this optional holds a value. A press is recognised by its having been
  // emptied, so every other way out has to empty it as well.
  with_round([&](RoundState& r) { r.anti_call_window = enabled; });
  const auto closed_by_press = [&] {
    return with_round([](const RoundState& r) { return !r.anti_call_window.has_value(); });
  };
  const auto disable_all = [&] {
    for (const std::string& suit : anti_suits)
      view_.set_calling_button_disabled(suit_ind_of(suit), true);
  };

  bool pressed = false;
  for (int thinking_time = ANTI_CALL_THINKING_SECONDS; thinking_time > 0; --thinking_time) {
    view_.set_message(language_text("ask_anti_call_message") + std::to_string(thinking_time));
    // On a stop the window is closed and the buttons are disabled, so a late press finds nothing
    // open.
    if (!control_.sleep(STEP_PAUSE)) {
      with_round([](RoundState& r) { r.anti_call_window.reset(); });
      disable_all();
      return false;
    }
    if (closed_by_press()) {
      pressed = true;
      break;
    }
  }
  // The end of the time and a press are one step: whichever closes the window first wins.
  if (!pressed) {
    pressed = with_round([](RoundState& r) {
      if (!r.anti_call_window) return true;
      r.anti_call_window.reset();
      return false;
    });
  }
  if (!pressed) {
    disable_all();
    // Letting the time run out gives up the right to anti-call, also for a later round.
    with_round([&](RoundState& r) { r.anti_player_able_list.erase(human.player_id); });
    return true;
  }
  return human_anti_call(human);
}

// Carries out the human's anti-call: pick up the bottom, wait for the burial, show the new bottom.
// The chosen suit must already be in anti_called_trump, since its value is computed from there.
bool AntiCallRound::human_anti_call(HumanPlayer& human) {
  const int player = human.player_id;
  const auto [trump, bottom, rank] = with_round([player](RoundState& r) {
    r.is_anti_called = true;
    r.last_anti_called_player = player;
    // Raises the bar for everyone asked after this player.
    r.anti_called_trump_value = anti_call_value(r.anti_called_trump);
    r.is_showing_bottom = 0;
    return std::tuple(r.anti_called_trump, r.bottom_cards, r.trump_rank);
  });
  view_.clear_bottom_area();
  // Works on the copy of the bottom taken above; the shared bottom is emptied only after the cards
  // have joined the hand and been displayed.
  human.hand = rulewright::pickup_bottom(human.hand, bottom, trump, rank).first;
  view_.play_sound(SoundSlot::sound_play_card);
  view_.animate_pickup_bottom(PlayerNo(player), PICKUP_SECONDS, Transition::in_back);
  view_.update_hand_display(human.hand, round_card_order());
  with_round([](RoundState& r) { r.bottom_cards.clear(); });
  if (!control_.sleep(STEP_PAUSE)) return false;

  view_.set_message(language_text("wait_assign_bottom_message"));
  // Cleared before the turn opens, so that a signal left from an earlier burial cannot end the
  // wait at once.
  human.ready_to_assign_bottom.clear();
  human.open_turn(view_, round_user_turn(TurnKind::burial, human.hand));
  view_.set_button_disabled(TableButton::assign, false);
  BurialPrompt prompt;
  // Each pass without a burial checks for a stop first, then lets the prompt turn a refusal or the
  // current selection size into a message. No message from the prompt leaves the text on screen
  // unchanged.
  while (!control_.wait(human.ready_to_assign_bottom, BURIAL_POLL)) {
    if (control_.stopped()) {
      human.close_turn(view_);
      return false;
    }
    const std::string refusal = human.take_burial_refusal();
    if (auto message = prompt.next(refusal, view_.selection_size(), chinese(),
                                   language_text("assign_button_text")))
      view_.set_message(*message);
  }
  // The cards are copied out here because the signal is cleared further down.
  const Cards buried = human.ready_to_assign_bottom.cards();
  // Removes one card for each buried card. With two equal cards in the hand and one of them
  // buried, the other stays.
  for (const Card& c : buried) {
    const auto it = std::find(human.hand.begin(), human.hand.end(), c);
    if (it != human.hand.end()) human.hand.erase(it);
  }
  view_.clear_selection();
  human.close_turn(view_);
  // Taken: taps on the hand are accepted again.
  human.ready_to_assign_bottom.clear();
  const int showing = with_round([&buried](RoundState& r) {
    r.bottom_cards = buried;
    r.is_showing_bottom = 1;
    return r.is_showing_bottom;
  });
  view_.play_sound(SoundSlot::sound_play_card);
  view_.animate_assign_bottom(PlayerNo(player));
  if (!control_.sleep(STEP_PAUSE)) return false;
  view_.update_bottom_display(showing, buried);
  view_.update_hand_display(human.hand, round_card_order());
  if (!control_.sleep(STEP_PAUSE)) return false;
  if (!wait_for_others(trump)) return false;
  const auto anti_trump = trump;  // a structured binding cannot be captured everywhere
  // The suit just used is taken off the player's list, and an entry left empty is dropped. Other
  // suits remain for a later round.
  with_round([&](RoundState& r) {
    if (!anti_trump) return;
    r.anti_player_able_list.remove_suit(player, *anti_trump);
    const auto* list = r.anti_player_able_list.find(player);
    if (list != nullptr && list->empty()) r.anti_player_able_list.erase(player);
  });
  return true;
}

bool AntiCallRound::wait_for_others(const std::optional<std::string>& anti_called_trump) {
  // A missing trump does not equal "RJ", so it takes the waiting path.
  if (anti_called_trump == "RJ") return true;
  view_.set_message(language_text("wait_anti_call_message"));
  return control_.sleep(WAIT_ANTI_CALL_PAUSE);
}

// Tries the suits from the lowest value up and anti-calls with the first one the hand supports,
// which keeps the higher ones in reserve. At most one anti-call is made per turn.
bool AntiCallRound::computer_turn(int player, std::vector<std::string> anti_suits) {
  rulewright::PlayerRecord* bot = seat(player);
  if (bot == nullptr) {
    TARN_LOG_ERROR("Anti-call: no seat {} at the table; it is not asked.", player);
    // An unknown seat is removed from the list and the round goes on; returning false would look
    // like a stop.
    with_round([player](RoundState& r) { r.anti_player_able_list.erase(player); });
    return true;
  }
  bool player_anti_called = false;
  std::stable_sort(anti_suits.begin(), anti_suits.end(), [](const auto& a, const auto& b) {
    return anti_call_value(a) < anti_call_value(b);
  });
  TARN_LOG_DEBUG("Player {} has anti suits: {}", player, tarnlog::repr(anti_suits));
  const std::string rank = with_round([](const RoundState& r) { return r.trump_rank; });
  for (const std::string& suit : anti_suits) {
    const int bar = with_round([](const RoundState& r) { return r.anti_called_trump_value; });
    if (anti_call_value(suit) <= bar) {
      // Only the shared list shrinks here; the loop walks its own sorted copy, so removing is
      // harmless to it.
      with_round([&](RoundState& r) { r.anti_player_able_list.remove_suit(player, suit); });
      continue;
    }
    const bool joker = is_joker(suit);
    // A joker call is judged by the cards that are trump with no suit as trump, a suit call by
    // those that would be trump in that suit.
    const std::string potential_suit = joker ? std::string(rulewright::TRUMP) : suit;
    const Cards potential_trump_cards =
        rulewright::get_cards_of_suit(bot->hand, rulewright::TRUMP, potential_suit, rank);
    TARN_LOG_DEBUG("Player {} potential trump cards: {}", player,
                   tarnlog::repr(potential_trump_cards));
    // A joker call needs at least 4 such cards and a suit call 7. With 6 the suit is passed over
    // and the next higher one is tried.
    if (potential_trump_cards.size() < (joker ? 4u : 7u)) continue;
    if (!computer_anti_call(player, suit)) return false;
    player_anti_called = true;
    with_round([&](RoundState& r) { r.anti_player_able_list.remove_suit(player, suit); });
    break;
  }
  // A bot that made no call leaves the list even if it has suits left. One that did call stays as
  // long as another suit remains.
  with_round([&](RoundState& r) {
    const auto* list = r.anti_player_able_list.find(player);
    if (!player_anti_called || (list != nullptr && list->empty()))
      r.anti_player_able_list.erase(player);
  });
  return true;
}

// Announces the bot's call, then moves the bottom into its hand and buries cards from it. The seat
// must exist: it is dereferenced unchecked, relying on the test in computer_turn.
bool AntiCallRound::computer_anti_call(int player, const std::string& suit) {
  rulewright::PlayerRecord& bot = *seat(player);
  // Unlike in the human's turn, the suit is written here, to both anti_called_trump and
  // trump_suit, in the same step as its value.
  const std::string rank = with_round([&](RoundState& r) {
    r.is_anti_called = true;
    r.last_anti_called_player = player;
    r.anti_called_trump = suit;
    r.anti_called_trump_value = anti_call_value(suit);
    r.trump_suit = suit;
    return r.trump_rank;
  });
  view_.set_message(anti_call_message(chinese(),
                                      seat_display_name(language_text("player_name_text"), player),
                                      suit_display_name(suit)));
  // A joker call shows the joker itself, with "RJ" as both rank and suit. A suit call shows the
  // card of the trump rank in that suit.
  const Card anti_called_card = is_joker(suit) ? Card(suit, suit) : Card(rank, suit);
  TARN_LOG_INFO("Player {} anti-called: {}", player, tarnlog::repr(anti_called_card));
  view_.play_sound(SoundSlot::sound_anti_call);
  view_.update_trick_display({}, PlayerNo(player), anti_called_card, 2, {});
  if (!control_.sleep(STEP_PAUSE)) return false;

  view_.clear_bottom_area();
  // Hides the bottom and copies it in one step; the copy is what the bot picks up.
  const Cards bottom = with_round([](RoundState& r) {
    r.is_showing_bottom = 0;
    return r.bottom_cards;
  });
  bot.hand = rulewright::pickup_bottom(bot.hand, bottom, suit, rank).first;
  view_.play_sound(SoundSlot::sound_play_card);
  view_.animate_pickup_bottom(PlayerNo(player), PICKUP_SECONDS, Transition::in_back);
  if (!control_.sleep(STEP_PAUSE)) return false;

  // Splits the enlarged hand, with the new suit as trump, into the cards kept and the cards to
  // bury.
  auto [kept, buried] = rulewright::discard_bottom(bot.hand, suit, rank, false, std::nullopt);
  bot.hand = std::move(kept);
  view_.play_sound(SoundSlot::sound_play_card);
  view_.animate_assign_bottom(PlayerNo(player));
  // A structured binding cannot be captured everywhere.
  const Cards buried_cards = std::move(buried);
  const int showing = with_round([&buried_cards](RoundState& r) {
    r.bottom_cards = buried_cards;
    r.is_showing_bottom = 1;
    return r.is_showing_bottom;
  });
  if (!control_.sleep(STEP_PAUSE)) return false;
  view_.update_bottom_display(showing, buried);
  if (!control_.sleep(STEP_PAUSE)) return false;
  return wait_for_others(suit);
}

}  // namespace

// Returns the seats and the bottom cards left at the end. Nothing is returned when no trump has
// been called or when a stop cut a turn short.
std::optional<AntiCallOutcome> anti_calling(const Seats& bots, int host_player, int round,
                                            const RoundControl& control) {
  shell::Guarded<RoundState>& state = shell::app_state().round;
  const auto [called, able, human] = state.with([](const RoundState& r) {
    return std::tuple(r.is_called, r.anti_player_able_list, r.human_player);
  });
  if (!called) return std::nullopt;
  AntiCallRound turns(bots, control);
  // Runs over the copy taken at the start, because the turns remove entries from the shared list
  // while the loop is still going.
  for (const auto& [player, anti_suits] : able.entries()) {
    // The host sits out the first round and can answer from the second on.
    if (round == 1 && player == host_player) continue;
    // Read afresh for each player, since the turn before may have changed it. Whoever made the
    // latest anti-call is not asked to beat it.
    const auto last = state.with([](const RoundState& r) { return r.last_anti_called_player; });
    if (last == player) continue;
    const bool ok = human && player == human->player_id ? turns.human_turn(*human, anti_suits)
                                                        : turns.computer_turn(player, anti_suits);
    if (!ok) return std::nullopt;
  }
  return AntiCallOutcome{bots, state.with([](const RoundState& r) { return r.bottom_cards; })};
}

}  // namespace tarnwick::game
