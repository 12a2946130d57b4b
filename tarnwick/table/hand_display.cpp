#include <tarnwick/game/human_player.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/gui_thread.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/hand_order.h>
#include <tarnwick/table/table_parts.h>

namespace tarnwick::table {

namespace {

std::shared_ptr<game::HumanPlayer> human_seat() {
  return TableParts::round().with([](const shell::RoundState& r) { return r.human_player; });
}

}  // namespace

void GameScreen::update_hand_display(const rulewright::Cards& hand) {
  const auto human = human_seat();
  if (!human) return;
  // Ordered here: the calling thread is the one that changes the hand and the trump.
  rulewright::Cards shown = hand;
  const auto [rank, suit] = TableParts::round().with(
      [](const shell::RoundState& r) { return std::pair(r.trump_rank, r.trump_suit); });
  sort_trump_rank_in_hand(shown, rank, suit);
  post([this, human, shown = std::move(shown)]() mutable {
    if (hand_layout == nullptr) return;
    human->keep_selection_within(shown);
    model_.hand = std::move(shown);
    hand_fan->set_hand(model_.hand, human->selected_cards());
    keep_layers_on_top();
  });
}

void GameScreen::toggle_card_selection(int position) {
  const auto human = human_seat();
  if (!human) return;
  // A confirmed play or burial is being taken: the selection stays as it was confirmed.
  if (human->ready_to_play.is_set() || human->ready_to_assign_bottom.is_set()) return;
  const auto& hand = hand_fan->hand();
  if (position < 0 || static_cast<std::size_t>(position) >= hand.size()) return;
  const auto i = static_cast<std::size_t>(position);
  if (hand_fan->raised()[i]) {
    human->deselect(hand[i]);
    hand_fan->set_raised(position, false);
  } else {
    human->select(hand[i]);
    hand_fan->set_raised(position, true);
  }
}

void GameScreen::reselect_cards(QObject*) {
  const auto human = human_seat();
  if (!human) return;
  human->clear_selection();
  for (int i = 0; i < static_cast<int>(hand_fan->hand().size()); ++i)
    hand_fan->set_raised(i, false);
  // Only a turn that waits for the user's play may be played.
  if (human->awaits_play() && !human->ready_to_play.is_set() && play_button != nullptr)
    play_button->setDisabled(false);
}

}  // namespace tarnwick::table
