/*
 * Passes the user's decisions on to the round. A play or a burial sets an event of the user's seat
 * with its cards; a call is first claimed in the round state, and sound, message and trump icon
 * follow only when the claim succeeds. After a first call the icon and the card are drawn a little
 * later by timers, which read the round state afresh.
 */
#include <tarnlog/logger.h>
#include <tarnwick/game/calls.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/game/round_messages.h>
#include <tarnwick/game/round_texts.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/round_decisions.h>
#include <tarnwick/table/table_parts.h>
#include <uiclock/schedule_once.h>

#include <QPointer>

namespace tarnwick::table {

namespace {

// What a press claimed, if anything: an anti-call or a call, with its card.
struct Claim {
  bool anti_call = false;
  std::string suit;
  rulewright::Card card;
};

// The round's called suit and trump as the claim left them.
std::pair<std::optional<std::string>, std::optional<std::string>> round_suits(
    const GameScreen& table) {
  return TableParts::round(table).with(
      [](const shell::RoundState& r) { return std::pair(r.called_suit, r.trump_suit); });
}

// Indexes 0 to 3 are suits, 4 and 5 the jokers; the index is used unchecked, so callers must keep
// to that range. An empty result means there is nothing to draw.
std::optional<Claim> claim_press(const GameScreen& table, int suit_ind) {
  const std::string suit(shell::suit_and_jokers()[static_cast<std::size_t>(suit_ind)]);
  return TableParts::round(table).with([&](shell::RoundState& r) -> std::optional<Claim> {
    if (r.is_called) {
      if (r.bottom_cards.size() < 8) return std::nullopt;
      // The anti-call window decides: a press after it closed changes nothing.
      if (!game::claim_anti_call(r, suit)) return std::nullopt;
      if (r.human_player) r.human_player->set_has_anti_called(true);
      // A joker's name stands for both rank and suit, while index 2 gives the trump rank in the
      // third suit.
      const std::string rank = suit_ind >= 4 ? suit : r.trump_rank;
      return Claim{true, suit, rulewright::Card(rank, suit)};
    }
    // Jokers cannot make the first call, only an anti-call.
    if (suit_ind >= 4) return std::nullopt;
    // One step with the deal's computer callers: the first claim wins.
    if (!game::claim_call(r, 0, suit)) return std::nullopt;
    r.deal_wait_time = 0.5 * shell::DEAL_WAIT_TIME;
    return Claim{false, suit, rulewright::Card(r.trump_rank, suit)};
  });
}

}  // namespace

void RoundDecisions::play(const rulewright::Cards& cards, const game::ThrowVerdict& verdict) {
  if (const auto& human = table_.user_seat()) human->ready_to_play.set(cards, verdict);
}

void RoundDecisions::bury(const rulewright::Cards& cards, const std::string& refusal) {
  const auto& human = table_.user_seat();
  if (!human) return;
  // An empty refusal is stored too, replacing the one of an earlier try.
  human->set_burial_refusal(refusal);
  if (refusal.empty()) human->ready_to_assign_bottom.set(cards);
}

void RoundDecisions::call(int suit_ind) {
  const std::optional<Claim> claim = claim_press(table_, suit_ind);
  if (!claim) return;
  const std::string name = game::suit_display_name(claim->suit);
  if (claim->anti_call) {
    table_.play_sound(shell::SoundSlot::sound_anti_call);
    const auto [called, trump] = round_suits(table_);
    table_.update_trump_display(false, true, called, trump);
    table_.set_message(game::anti_call_message(game::chinese(), "", name));
    table_.update_trick_display({}, game::THE_USER, claim->card, 2);
  } else {
    table_.set_seat_label(game::THE_USER, game::language_text("player_host_text"));
    table_.play_sound(shell::SoundSlot::sound_call);
    const std::string message = game::call_message(game::chinese(), "", name);
    table_.set_message(message);
    TARN_LOG_INFO("{}", message);
    const rulewright::Card card = claim->card;
    // The timers fire after this call has returned, when the screen may be gone; the QPointer is
    // then null and they do nothing.
    const QPointer<GameScreen> self(&table_);
    uiclock::schedule_once(
        [self] {
          GameScreen* root = self.data();
          if (root == nullptr) return;
          const auto [called, trump] = round_suits(*root);
          root->update_trump_display(true, false, called, trump);
        },
        0.2);
    uiclock::schedule_once(
        [self, card] {
          GameScreen* root = self.data();
          if (root == nullptr) return;
          const auto host = TableParts::round(*root).with(
              [](const shell::RoundState& r) { return r.host_player; });
          // The round may have no host by now, and then no card is drawn.
          if (host) root->update_trick_display({}, game::PlayerNo(*host), card, 0);
        },
        0.5);
  }
  // A lost claim returned above, so its press leaves the buttons as they were.
  for (int k = 0; k < 6; ++k) table_.set_calling_button_disabled(k, true);
}

}  // namespace tarnwick::table
