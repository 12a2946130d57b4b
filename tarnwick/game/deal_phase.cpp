// The setup of a new round, the deal and the trump calling.
#include <tarnwick/game/calling_rules.h>
#include <tarnwick/game/calls.h>
#include <tarnwick/game/round_messages.h>
#include <tarnwick/game/round_runner.h>

#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/deck.h>
#include <rulewright/rules/random.h>
#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

#include <random>
#include <utility>

namespace tarnwick::game {

using rulewright::Card;
using rulewright::Cards;
using shell::SoundSlot;

namespace {

// Two draws from the random device form one 64-bit seed: one is shifted into the upper half, the
// other is combined into the lower.
void shuffle_uniformly(Cards& deck) {
  std::random_device seed;
  std::mt19937_64 rng((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
  rulewright::shuffle_in_place(deck, rng);
}

}  // namespace

// Sets the table, deals, then runs the bottom and anti-call phases in that order. A false from any
// of them ends the round there, since each phase builds on the state the one before it left.
bool RoundRunner::new_round() {
  view_.clear_host_label(0.1);
  view_.clear_trick_display(0.1);
  with_round([](shell::RoundState& r) { r.is_showing_bottom = 1; });
  view_.update_bottom_display(0.1, 1, {});
  Cards deck = rulewright::create_deck(shell::NUM_DECKS);
  // The rank has to be set before the seats are made with it, and before the deal sorts the user's
  // hand by it.
  trump_rank_ = std::string(rulewright::LEAD_RANK);
  with_round([&](shell::RoundState& r) { r.trump_rank = trump_rank_; });
  seats_ = RoundSeats::make(services_.make_human_seat, rulewright::NO_TRUMP_SUIT, trump_rank_);
  TARN_LOG_INFO("------------ Dealing cards ------------");
  if (sound_effect_on() && view_.sound_loaded(SoundSlot::sound_deal_cards)) {
    view_.set_sound_loop(SoundSlot::sound_deal_cards, true);
    view_.play_sound(SoundSlot::sound_deal_cards);
  }
  view_.set_disabled(TableButton::help, true);
  const bool dealt = deal_cards_gui(deck);
  // The deal reads the deck by index and removes nothing, so the bottom is cut from the end: of
  // 108 cards, indexes 100 to 107 make the 8 bottom cards.
  if (dealt) bottom_cards_.assign(deck.begin() + 100, deck.end());
  TARN_LOG_DEBUG("Bottom cards after dealing: {}",
                 dealt ? tarnlog::text(bottom_cards_) : std::string("None"));
  // These steps run before the test of dealt, so a stopped deal also gives the buttons back and
  // silences the dealing sound.
  view_.set_disabled(TableButton::reselect, false);
  view_.set_disabled(TableButton::help, false);
  if (view_.sound_loaded(SoundSlot::sound_deal_cards))
    view_.stop_sound(SoundSlot::sound_deal_cards);
  TARN_LOG_INFO("------------ Cards dealt ------------");
  if (!dealt) return false;
  // The hands are saved as dealt, before bottom_phase changes the host's hand.
  with_round([&](shell::RoundState& r) {
    r.saved_hands =
        std::array<Cards, 4>{seats_[0].hand, seats_[1].hand, seats_[2].hand, seats_[3].hand};
  });
  return bottom_phase() && anti_call_phase();
}

// Counts and hand change together here, because computer_call and assign_host rely on both
// describing the same cards.
void RoundRunner::deal_card(int seat, Card card) {
  rulewright::PlayerRecord& record = seats_[seat];
  count_calling_card(record.calling_card_counts, card);
  record.hand.push_back(card);
}

// Sorts without a trump suit, even after a call, and stores the sorted order in the seat's record
// as well as showing it.
void RoundRunner::resort_human_hand() {
  Cards& hand = seats_[0].hand;
  hand = rulewright::sort_cards(hand, rulewright::NO_TRUMP_SUIT, trump_rank_);
  view_.update_hand_display(0.1, hand);
}

void RoundRunner::computer_calls(int seat, int dealing_round, int& called_round) {
  const std::optional<std::string> suit = computer_call(seats_[seat]);
  if (!suit) return;
  // The user may call at this very moment: only one of the two calls stands.
  if (!with_round([&](shell::RoundState& r) { return claim_call(r, seat, *suit); })) return;
  // Set only once the claim has won. deal_cards_gui compares it with the current round to show the
  // called card at that round's end.
  called_round = dealing_round;
  view_.set_host_label(seat, text("player_host_text"));
  view_.set_message(call_message(chinese(), seat_display_name(text("player_name_text"), seat),
                                 app_.texts.get().suit_name(*suit)));
  TARN_LOG_INFO("Player {} called the card: {}", seat, *suit);
  // The call is settled, so the user's buttons close at once instead of inviting a press that
  // claim_call would refuse.
  for (int b = 0; b < 6; ++b) view_.set_calling_disabled(b, true);
  sound(SoundSlot::sound_call);
}

bool RoundRunner::show_called_card() {
  const shell::RoundState r = round();
  const Card called(r.trump_rank, r.called_suit.value_or(std::string(rulewright::SUITS[0])));
  view_.update_trick_display(0.1, {}, r.host_player.value_or(0), called, 0);
  return pacer_.sleep(1);
}

// Deals card by card until a call stands, then hands out the rest at once. False means a stop or,
// through assign_the_host, that no host could be found.
bool RoundRunner::deal_cards_gui(Cards& deck) {
  if (services_.shuffle) {
    services_.shuffle(deck);
  } else {
    shuffle_uniformly(deck);
  }
  int called_round = 0;
  // Both values are read afresh at each use, because the user may call while the deal sleeps.
  auto deal_wait_time = [this] { return round().deal_wait_time; };
  auto is_called = [this] { return round().is_called; };
  for (int r = 0; r < shell::NUM_DEAL_ROUNDS; ++r) {
    if (pacer_.stop_requested()) return false;
    for (int i = 0; i < 4; ++i) {
      if (pacer_.stop_requested()) return false;
      view_.animate_pickup_bottom(0.02, i, deal_wait_time() * 0.5, "linear");
      if (!pacer_.sleep(deal_wait_time() * 0.5)) return false;
      // Round 3, seat 2 gets card 3 * 4 + 2 = 14. The quick deal below uses the same formula, so
      // the moment of the call never changes who gets which card.
      deal_card(i, deck.at(static_cast<std::size_t>(r * 4 + i)));
      if (i == 0) {
        // Without this test a 7 arriving after a call could open a button again.
        if (!is_called()) {
          const auto states = calling_button_states(seats_[0].calling_card_counts);
          for (int k = 0; k < 4; ++k)
            if (states[static_cast<std::size_t>(k)])
              view_.set_calling_disabled(k, *states[static_cast<std::size_t>(k)]);
        }
        resort_human_hand();
      } else if (!is_called() && r >= FIRST_COMPUTER_CALL_ROUND) {
        computer_calls(i, r, called_round);
      }
      if (!pacer_.sleep(deal_wait_time())) return false;
    }
    // A computer seat's call is shown at the end of its round, before the remaining cards go out.
    if (is_called() && r == called_round && !show_called_card()) return false;
    if (is_called()) {
      if (!pacer_.sleep(1)) return false;
      // Starts at r + 1 because a call does not break off the current round: all four seats
      // already have their card from it. No pause or stop test interrupts this loop, so the hands
      // end up complete.
      for (int rest = r + 1; rest < shell::NUM_DEAL_ROUNDS; ++rest)
        for (int seat = 0; seat < 4; ++seat)
          deal_card(seat, deck.at(static_cast<std::size_t>(rest * 4 + seat)));
      view_.set_message(pick("剩下的牌发完了。", "The rest of the cards are dealt."));
      resort_human_hand();
      break;
    }
  }
  if (!is_called()) return assign_the_host();
  return true;
}

// Picks a host by the cards when the deal ended without a call. The choice is made first and
// claimed afterwards through claim_call, so a user's call in between wins.
bool RoundRunner::assign_the_host() {
  const auto assigned = assign_host(std::as_const(seats_).records());
  // The test of assigned comes first, so the claim never reads an empty choice.
  if (!assigned || !with_round([&](shell::RoundState& r) {
        return claim_call(r, assigned->first, assigned->second);
      })) {
    // Two failures meet here. Having no candidate ends the round, while a lost claim means a host
    // already exists and play goes on.
    if (!assigned) {
      view_.set_message(text("no_call_message"));
      TARN_LOG_INFO("No one has called, stopping the game.");
      return false;
    }
    // The user called after the last card: that call stands.
    return true;
  }
  const auto& [seat, suit] = *assigned;
  view_.set_host_label(seat, text("player_host_text"));
  if (seat == 0) {
    view_.set_message(assigned_host_message(chinese(), ""));
    view_.update_trump_display(0.1, true, false, suit, suit);
  } else {
    view_.set_message(
        assigned_host_message(chinese(), seat_display_name(text("player_name_text"), seat)));
  }
  TARN_LOG_INFO("Player {} is assigned to call the card: {}", seat, suit);
  if (!show_called_card()) return false;
  for (int b = 0; b < 6; ++b) view_.set_calling_disabled(b, true);
  return true;
}

}  // namespace tarnwick::game
