// The host takes the bottom and buries eight cards: the user through the table, a computer host
// by the rules.
#include <tarnwick/game/burial_prompt.h>
#include <tarnwick/game/calling_rules.h>
#include <tarnwick/game/calls.h>
#include <tarnwick/game/round_runner.h>

#include <rulewright/rules/bottom.h>
#include <rulewright/rules/card_strength.h>
#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

#include <algorithm>

namespace tarnwick::game {

using rulewright::Card;
using rulewright::Cards;
using shell::SoundSlot;

namespace {

// The selection names 8 cards the hand holds (each as often as selected), and not both called
// cards: anything else is refused and the user chooses again.
bool acceptable_burial(const Cards& hand, const Cards& buried, Card called_card, bool has_called) {
  // The size is tested first, so the copy counts below compare at most eight cards with the hand.
  if (buried.size() != 8) return false;
  // One copy of the called card may be buried, two may not. Without a called suit the test is
  // skipped, because called_card then holds only a filler suit.
  if (has_called && std::count(buried.begin(), buried.end(), called_card) >= 2) return false;
  // Comparing counts rather than mere presence catches a doubled card: two copies selected against
  // one in the hand gives 2 <= 1, which fails.
  return std::all_of(buried.begin(), buried.end(), [&](Card c) {
    return std::count(buried.begin(), buried.end(), c) <= std::count(hand.begin(), hand.end(), c);
  });
}

// Erases one copy for each listed card, so burying one of a pair leaves its twin in the hand. A
// card the hand does not hold is skipped.
void remove_each_once(Cards& hand, const Cards& cards) {
  for (Card c : cards) {
    const auto at = std::find(hand.begin(), hand.end(), c);
    if (at != hand.end()) hand.erase(at);
  }
}

}  // namespace

// Returns false as soon as a stop ends one of the waits or the user's burial, and new_round then
// starts no anti-call phase. The host, trump and called suit come from one copy of the round state
// taken at the start.
bool RoundRunner::bottom_phase() {
  const shell::RoundState r = round();
  const rulewright::TrumpSuit trump_suit(r.trump_suit);
  const int host_seat = r.host_player.value_or(0);
  rulewright::PlayerRecord& host_record = seats_[host_seat];
  with_round([&](shell::RoundState& s) { s.bottom_cards = bottom_cards_; });
  // The bottom's calling cards must be counted before the pickup, since bottom_cards_ is replaced
  // below by what pickup_bottom returns.
  for (Card c : bottom_cards_) count_calling_card(host_record.calling_card_counts, c);
  view_.clear_bottom_box(0.1);
  with_round([](shell::RoundState& s) { s.is_showing_bottom = 0; });
  auto [hand, bottom] =
      rulewright::pickup_bottom(host_record.hand, bottom_cards_, trump_suit, trump_rank_);
  host_record.hand = std::move(hand);
  bottom_cards_ = std::move(bottom);
  with_round([&](shell::RoundState& s) { s.bottom_cards = bottom_cards_; });
  sound(SoundSlot::sound_play_card);
  view_.animate_pickup_bottom(0.1, host_seat, shell::DEAL_WAIT_TIME * 2, "in_back");
  if (!pacer_.sleep(1)) return false;
  // The test runs on the hand after the pickup, so one called card from the deal and its twin from
  // the bottom also make a pair. Both burial paths read the flag and may clear it.
  is_baguo_ = check_baguo(host_record.hand, r.called_suit, trump_rank_);
  if (host_seat == 0) {
    if (!human_burial()) return false;
  } else {
    computer_burial();
  }
  sound(SoundSlot::sound_play_card);
  view_.animate_assign_bottom(0.1, host_seat);
  // Both burial paths store the buried cards in the round state, so the display takes them from
  // there whoever the host is.
  const Cards buried = round().bottom_cards;
  with_round([](shell::RoundState& s) { s.is_showing_bottom = 1; });
  view_.update_bottom_display(0.1, 1, buried);
  if (!pacer_.sleep(0.5)) return false;
  view_.set_message(text("wait_anti_call_message"));
  if (!pacer_.sleep(2)) return false;
  // The order starts with the host and wraps around the table: host 2 gives 2, 3, 0, 1.
  for (int i = 0; i < 4; ++i) anti_player_list_[static_cast<std::size_t>(i)] = (host_seat + i) % 4;
  return true;
}

// Keeps the user choosing until acceptable_burial agrees, and only then lets human_burial_result
// change the hand. False means the wait was stopped.
bool RoundRunner::human_burial() {
  HumanSeat& human = *seats_.human;
  view_.update_hand_display(0.1, human_hand());
  view_.set_disabled(TableButton::assign, false);
  human.begin_burial();
  const std::optional<std::string> called_suit = round().called_suit;
  // A Card needs a suit, so the first one fills in when none was called. The has_value flag passed
  // to acceptable_burial keeps that filler out of the decision.
  const Card called_card(trump_rank_, called_suit.value_or(std::string(rulewright::SUITS[0])));
  Cards buried;
  // Polled by the wait below. On success the selection stays in the outer buried variable for
  // human_burial_result. On a refusal the burial is ended and begun again, with the button enabled
  // and the hand redrawn, so the wait simply goes on.
  const auto accepted = [&] {
    if (!human.ready_to_assign_bottom()) return false;
    buried = human.buried_cards();
    if (acceptable_burial(seats_[0].hand, buried, called_card, called_suit.has_value()))
      return true;
    TARN_LOG_ERROR("The burial {} is not 8 cards of the hand; the user chooses again.",
                   tarnlog::text(buried));
    human.end_burial();
    human.begin_burial();
    view_.set_disabled(TableButton::assign, false);
    view_.update_hand_display(0.1, human_hand());
    return false;
  };
  BurialPrompt prompt;
  const auto show_count = [&] {
    const std::string refusal = human.take_burial_refusal();
    if (auto message =
            prompt.next(refusal, human.selected_count(), chinese(), text("assign_button_text")))
      view_.set_message(*message);
  };
  // A stop ends the burial with the host's hand and the round's bottom untouched, since both
  // change only after an accepted selection.
  if (!pacer_.wait_until(accepted, 0.1, show_count)) {
    human.end_burial();
    return false;
  }
  human_burial_result(std::move(buried));
  return true;
}

// Settles is_baguo_ for the user as host: it stays true only if both called cards were held and
// one of them was buried. With both kept it becomes false.
void RoundRunner::human_burial_result(Cards buried) {
  const std::optional<std::string> called_suit = round().called_suit;
  rulewright::PlayerRecord& host_record = seats_[0];
  const bool called_card_in_bottom =
      called_suit &&
      std::find(buried.begin(), buried.end(), Card(trump_rank_, *called_suit)) != buried.end();
  if (is_baguo_ && called_card_in_bottom) {
    // One called card has left the hand, so its count drops from, say, 2 to 1, which takes the
    // suit out of the pairs anti_able_list looks for.
    --host_record.calling_card_counts[*called_suit];
  } else {
    is_baguo_ = false;
  }
  // The hand must be reduced before the next step moves the buried cards into the round state.
  remove_each_once(host_record.hand, buried);
  with_round([&](shell::RoundState& s) { s.bottom_cards = std::move(buried); });
  seats_.human->end_burial();
  view_.update_hand_display(0.1, human_hand());
}

// Decides first whether the pair of called cards is to be split, because discard_bottom takes that
// decision as an argument.
void RoundRunner::computer_burial() {
  const shell::RoundState r = round();
  const int host_seat = r.host_player.value_or(0);
  rulewright::PlayerRecord& host_record = seats_[host_seat];
  const rulewright::TrumpSuit trump_suit(r.trump_suit);
  // A true flag implies a called suit, since check_baguo answers false without one. That is why
  // called_suit can be dereferenced in this block.
  if (is_baguo_) {
    // A card that meets several of the conditions, such as one of the trump rank in the called
    // suit, is counted once.
    Cards possible_trump_cards;
    for (Card c : host_record.hand)
      if (c.is_joker() || c.rank() == trump_rank_ || c.suit() == *r.called_suit)
        possible_trump_cards.push_back(c);
    TARN_LOG_DEBUG("Possible trump cards for player {}: {}", host_seat,
                   tarnlog::text(possible_trump_cards));
    // With 15 such cards the flag is dropped and the count stays. With 14 the flag goes on to
    // discard_bottom and the called suit's count falls by one.
    if (possible_trump_cards.size() >= 15) {
      is_baguo_ = false;
    } else {
      --host_record.calling_card_counts[*r.called_suit];
    }
  }
  auto [kept, buried] = rulewright::discard_bottom(
      host_record.hand, trump_suit, trump_rank_, is_baguo_,
      r.called_suit ? std::optional<std::string_view>(*r.called_suit) : std::nullopt);
  host_record.hand = std::move(kept);
  bottom_cards_ = std::move(buried);
  with_round([&](shell::RoundState& s) { s.bottom_cards = bottom_cards_; });
}

}  // namespace tarnwick::game
