// The anti-call rounds, the early end of a baguo round, the final trump, the reveal of the called
// card and the two teams.
#include <tarnwick/game/calling_rules.h>
#include <tarnwick/game/round_messages.h>
#include <tarnwick/game/round_runner.h>

#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/partners.h>
#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

namespace tarnwick::game {

using rulewright::Card;
using rulewright::Cards;

namespace {

// Renders the list for the log as "{seat: keys, seat: keys}". Once out is longer than its opening
// brace an entry has been written, and a comma is due; an empty list gives "{}".
std::string able_list_text(const shell::AntiPlayerAbleList& able) {
  std::string out = "{";
  for (const auto& [seat, keys] : able.entries()) {
    if (out.size() > 1) out += ", ";
    out += std::to_string(seat) + ": " + tarnlog::repr(keys);
  }
  return out + "}";
}

}  // namespace

// Returns true only when trump, called card and teams are settled and play can go on. False covers
// both a stop and a baguo round that ends here, so the result alone does not tell the two apart.
bool RoundRunner::anti_call_phase() {
  const int host_seat = host();
  TARN_LOG_DEBUG("Anti player list: {}", tarnlog::text(anti_player_list_));
  const auto able = anti_able_list(anti_player_list_, std::as_const(seats_).records());
  with_round([&](shell::RoundState& r) { r.anti_player_able_list = able; });
  // Runs one anti-call round and stores the bottom cards it leaves. With no anti-calling service
  // the current bottom counts as the result. An empty result or a stop returns false before
  // anything is stored.
  auto anti_round = [&](int number) {
    TARN_LOG_DEBUG("Anti player able list for round {}: {}", number,
                   able_list_text(round().anti_player_able_list));
    const std::optional<Cards> bottom =
        services_.anti_calling ? services_.anti_calling(seats_, host_seat, number, pacer_)
                               : std::optional<Cards>(round().bottom_cards);
    if (!bottom || pacer_.stop_requested()) return false;
    TARN_LOG_DEBUG("After possible anti-calling {}, bottom cards: {}", number,
                   tarnlog::text(*bottom));
    with_round([&](shell::RoundState& r) { r.bottom_cards = *bottom; });
    return true;
  };
  if (!able.empty() && !anti_round(1)) return false;

  // Read again after the first round, because the decisions below depend on what that round
  // changed.
  const shell::RoundState after_first = round();
  // When no suit was called, the first entry of SUITS stands in, so that a called card can still
  // be built.
  const std::string called_suit =
      after_first.called_suit.value_or(std::string(rulewright::SUITS[0]));
  // With no anti-call a baguo round is over: the called card and the message are shown, the login
  // button is enabled again, and no teams are formed. The result of the sleep is ignored because
  // both outcomes return false.
  if (is_baguo_ && !after_first.is_anti_called) {
    called_card_ = Card(trump_rank_, called_suit);
    view_.update_trick_display(0.1, {}, host_seat, called_card_, 2);
    view_.set_message(text("baguo_message"));
    view_.set_disabled(TableButton::login, false);
    sound(shell::SoundSlot::sound_lost);
    pacer_.sleep(2);
    return false;
  }
  if (after_first.is_anti_called && !after_first.anti_player_able_list.empty()) {
    // The second round sees an anti-call of its own; the round's flag stands either way.
    with_round([](shell::RoundState& r) { r.is_anti_called = false; });
    if (!anti_round(2)) return false;
    with_round([](shell::RoundState& r) { r.is_anti_called = true; });
  }

  // A new snapshot, since the second round may have replaced the anti-called trump.
  const shell::RoundState settled = round();
  if (settled.is_anti_called) {
    with_round([&](shell::RoundState& r) { r.trump_suit = r.anti_called_trump; });
    // An anti-call in a new suit only changes the trump. One in the suit already called leaves the
    // host alone against three, so the partner counts as revealed at once.
    if (settled.anti_called_trump != settled.called_suit) {
      view_.update_trump_display(0.1, false, true, settled.called_suit, settled.anti_called_trump);
    } else {
      with_round([](shell::RoundState& r) { r.is_partner_revealed = true; });
      view_.set_message(pick("庄家 1-v-3", "Host plays 1-v-3."));
      view_.update_trump_display(0.1, true, true, settled.called_suit, settled.anti_called_trump);
    }
    if (!pacer_.sleep(1)) return false;
  }

  // Taken after the anti-called trump was copied into trump_suit; an older snapshot would sort the
  // hands by the wrong trump.
  const shell::RoundState r = round();
  // The called card keeps the suit of the original call even when an anti-call has changed the
  // trump, and the teams are derived from it.
  called_card_ = Card(r.trump_rank, called_suit);
  view_.update_trick_display(0.1, {}, host_seat, called_card_, 1);
  view_.set_message(called_suit_message(chinese(), text("reveal_called_card_message"),
                                        app_.texts.get().suit_name(called_suit)));
  view_.update_trump_display(1, true, true, r.called_suit, r.trump_suit);
  if (!pacer_.sleep(1)) return false;
  view_.set_message("");
  view_.clear_trick_display(0.1);
  if (!pacer_.sleep(1)) return false;

  const rulewright::TrumpSuit trump_suit(r.trump_suit);
  // Seat 0 is sorted ahead of the loop below so that the hand display already shows the final
  // order.
  seats_[0].hand = rulewright::sort_cards(seats_[0].hand, trump_suit, r.trump_rank);
  view_.update_hand_display(0.1, human_hand());
  if (!pacer_.sleep(1)) return false;
  view_.set_disabled(TableButton::login, false);

  auto records = seats_.records();
  auto [unused, defense_team, attack_team] = rulewright::find_partners(records, called_card_);
  std::array<Cards, 4> hands;
  for (int seat = 0; seat < 4; ++seat) {
    rulewright::PlayerRecord& record = seats_[seat];
    record.trump_suit = trump_suit;
    record.is_anti_called = r.is_anti_called;
    record.hand = rulewright::sort_cards(record.hand, trump_suit, r.trump_rank);
    hands[static_cast<std::size_t>(seat)] = record.hand;
    TARN_LOG_DEBUG("Player {} hand: {}", seat, tarnlog::text(record.hand));
  }
  // Structured bindings cannot be captured everywhere.
  const auto defense = defense_team;
  const auto attack = attack_team;
  // Teams, hands and trick winner are written in one step, so nobody reading the round state finds
  // the new teams next to old saved hands.
  with_round([&](shell::RoundState& s) {
    s.defense_team = defense;
    s.attack_team = attack;
    s.saved_hands = hands;
    s.saved_trick_winner = host_seat;
    s.trick_history.clear();
  });
  // Comes after the saved hands and the trick winner have been stored.
  enable_save_and_load();
  return true;
}

}  // namespace tarnwick::game
