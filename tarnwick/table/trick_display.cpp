/*
 * Shows the cards each seat has played to the current trick. An update works out the cards first,
 * then posts a task that stores them in the model and places them on the card layer. The model is
 * the source for drawing, so a redraw can lay the cards out again without the trick, and a clear
 * must empty both.
 */
#include <rulewright/rules/card_strength.h>
#include <tarnlog/logger.h>
#include <tarnwick/table/card_layer.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/gui_thread.h>
#include <tarnwick/table/table_parts.h>

#include <algorithm>

namespace tarnwick::table {

void GameScreen::place_trick(int seat) {
  const TrickBox& box = model_.tricks[static_cast<std::size_t>(seat)];
  const shell::TableSizes& s = table_sizes();
  const QSizeF card(s.card_width * CARD_DISPLAY_SCALE, s.card_height * CARD_DISPLAY_SCALE);
  TrickFrame frame;
  frame.window = TableParts::window(*this);
  // Widgets that do not exist leave the frame's default sizes in place.
  if (bottom_card_box != nullptr) frame.bottom_card_box_width = bottom_card_box->width();
  if (top_bar != nullptr) frame.top_bar_height = top_bar->height();
  if (player_trick_box[2] != nullptr)
    frame.player2_trick_box_height = player_trick_box[2]->height();
  // The seat must already be within 0 to 3, as the model is indexed above without a check.
  const auto rects = trick_rects(seat, static_cast<int>(box.cards.size()), card, frame, s);
  std::vector<CardLayer::Placed> placed;
  for (std::size_t i = 0; i < rects.size(); ++i)
    placed.push_back({box.cards[i], rects[i], box.face_up});
  card_layer->set_trick(seat, std::move(placed));
}

void GameScreen::redraw_tricks() {
  // Seats without cards are skipped.
  for (int seat = 0; seat < 4; ++seat)
    if (!model_.tricks[static_cast<std::size_t>(seat)].cards.empty()) place_trick(seat);
}

void GameScreen::update_trick_display(const rulewright::Trick& trick, game::PlayerNo player_no,
                                      std::optional<rulewright::Card> called_card,
                                      std::optional<int> card_status,
                                      const game::CardOrder& order) {
  const int player_id = player_no.number();
  rulewright::Cards sorted_cards;
  // A called card takes precedence over the trick: status 0 shows one card face down, 1 shows it
  // face up and 2 shows two copies. With any other status, or none, the list stays empty and the
  // seat's stored cards are replaced by nothing.
  if (called_card) {
    if (card_status == 0 || card_status == 1) sorted_cards = {*called_card};
    if (card_status == 2) sorted_cards = {*called_card, *called_card};
  } else {
    if (trick.empty()) return;
    const auto play = std::find_if(trick.begin(), trick.end(),
                                   [player_id](const auto& p) { return p.first == player_id; });
    // Returning here leaves whatever the seat already shows.
    if (play == trick.end() || play->second.empty()) return;
    sorted_cards = play->second;
    if (sorted_cards.size() > 1)
      sorted_cards = rulewright::sort_cards(sorted_cards, order.trump_suit, order.trump_rank);
  }
  const bool face_up = !(called_card && card_status == 0);
  // The cards are captured by value because the trick and the order are references that may not
  // outlive this call.
  post([this, player_id, sorted_cards, face_up] {
    // The check has to come before the number is used as an index into the model.
    if (player_id < 0 || player_id > 3) {
      TARN_LOG_ERROR("Invalid player id: {}. Cannot update trick display.", player_id);
      return;
    }
    model_.tricks[static_cast<std::size_t>(player_id)] = {sorted_cards, face_up};
    place_trick(player_id);
    keep_layers_on_top();
  });
}

void GameScreen::clear_trick_display() {
  post([this] {
    // If the model kept its cards, the next redraw would bring the old trick back.
    model_.tricks = {};
    card_layer->clear_tricks();
  });
}

}  // namespace tarnwick::table
