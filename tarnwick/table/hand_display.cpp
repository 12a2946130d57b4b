#include <tarnwick/game/human_player.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/gui_thread.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/hand_order.h>
#include <tarnwick/table/table_parts.h>

namespace tarnwick::table {

void GameScreen::update_hand_display(const rulewright::Cards& hand, const game::CardOrder& order) {
  // Ordered here: the calling thread is the one that changes the hand and the trump.
  rulewright::Cards shown = hand;
  sort_trump_rank_in_hand(shown, order.trump_rank, order.trump_suit);
  post([this, shown = std::move(shown)]() mutable {
    if (hand_layout == nullptr || !user_seat_) return;
    const bool same_hand = shown == model_.hand;
    show_hand(model_, std::move(shown));
    publish_selection();
    hand_fan->show_hand(!same_hand);
    keep_layers_on_top();
  });
}

void GameScreen::toggle_card_selection(int position) {
  const auto& human = user_seat_;
  if (!human) return;
  // A confirmed play or burial is being taken: the selection stays as it was confirmed.
  if (human->ready_to_play.is_set() || human->ready_to_assign_bottom.is_set()) return;
  if (!toggle_selection(model_, position)) return;
  publish_selection();
  hand_fan->redraw_card(position);
}

void GameScreen::select_cards(const rulewright::Cards& cards) {
  reselect_cards();
  for (const rulewright::Card c : cards) {
    for (std::size_t i = 0; i < model_.hand.size(); ++i) {
      if (model_.hand[i] != c || model_.raised[i]) continue;
      toggle_card_selection(static_cast<int>(i));
      break;
    }
  }
}

void GameScreen::reselect_cards(QObject*) {
  const auto human = user_seat_;
  if (!human) return;
  model_.selected.clear();
  for (std::size_t i = 0; i < model_.raised.size(); ++i) {
    if (!model_.raised[i]) continue;
    model_.raised[i] = false;
    hand_fan->redraw_card(static_cast<int>(i));
  }
  publish_selection();
  // Only a turn that waits for the user's play may be played.
  if (human->awaits_play() && !human->ready_to_play.is_set())
    set_button(game::TableButton::play, true);
}

}  // namespace tarnwick::table
