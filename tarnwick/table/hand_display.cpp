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
    const bool same_hand = shown == model_.hand;
    model_.raised = raised_positions(shown, human->selected_cards(),
                                     same_hand ? model_.raised : std::vector<bool>{});
    model_.hand = std::move(shown);
    hand_fan->show_hand(!same_hand);
    keep_layers_on_top();
  });
}

void GameScreen::toggle_card_selection(int position) {
  const auto human = human_seat();
  if (!human) return;
  // A confirmed play or burial is being taken: the selection stays as it was confirmed.
  if (human->ready_to_play.is_set() || human->ready_to_assign_bottom.is_set()) return;
  const rulewright::Cards& hand = model_.hand;
  if (position < 0 || static_cast<std::size_t>(position) >= hand.size()) return;
  const auto i = static_cast<std::size_t>(position);
  if (model_.raised[i]) {
    human->deselect(hand[i]);
  } else {
    human->select(hand[i]);
  }
  model_.raised[i] = !model_.raised[i];
  hand_fan->redraw_card(position);
}

void GameScreen::reselect_cards(QObject*) {
  const auto human = human_seat();
  if (!human) return;
  human->clear_selection();
  for (std::size_t i = 0; i < model_.raised.size(); ++i) {
    if (!model_.raised[i]) continue;
    model_.raised[i] = false;
    hand_fan->redraw_card(static_cast<int>(i));
  }
  // Only a turn that waits for the user's play may be played.
  if (human->awaits_play() && !human->ready_to_play.is_set() && play_button != nullptr)
    play_button->setDisabled(false);
}

}  // namespace tarnwick::table
