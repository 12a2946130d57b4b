/*
 * Puts the table into fixed states by writing the round state and calling the root's display
 * methods directly. stage_table_scene picks a scene by name; each scene starts with new_round,
 * which resets the state and shows a sorted hand, and then adds its own host, scores, buttons or
 * cards. That order matters, because new_round wipes whatever was set before it. The cards come
 * from seat_cards, whose fixed seed keeps the hands of different seats consistent with each other.
 */
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/deck.h>
#include <tarnwick/game/calling_rules.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/game/round_texts.h>
#include <tarnwick/table/card_layer.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/table_parts.h>
#include <tarnwick/table/table_scenes.h>
#include <uiclock/schedule_once.h>

#include <algorithm>
#include <memory>
#include <random>

namespace tarnwick::table {

namespace {

// The same shuffled two packs every time, dealt in turn from seat 0.
rulewright::Cards seat_cards(int seat, int count) {
  // The deck is rebuilt and reshuffled from the same seed on each call, so separate calls for
  // different seats draw from one common order.
  rulewright::Cards deck = rulewright::create_deck(2);
  std::mt19937 random(7);
  std::shuffle(deck.begin(), deck.end(), random);
  rulewright::Cards cards;
  // Seat 1 gets deck positions 1, 5, 9 and so on. There is no bounds check; the highest position
  // asked for in these scenes is 24 * 4 + 0 = 96.
  for (int i = 0; i < count; ++i) cards.push_back(deck[static_cast<std::size_t>(i * 4 + seat)]);
  return cards;
}

// The returned player is the one stored in the round state. A scene that changes its hand
// afterwards has to sort and display it again, as "selection" does.
std::shared_ptr<game::HumanPlayer> new_round(GameScreen& root, int cards_dealt,
                                             const std::optional<std::string>& trump_suit) {
  const rulewright::TrumpSuit suit =
      trump_suit ? rulewright::TrumpSuit(*trump_suit) : rulewright::NO_TRUMP_SUIT;
  auto human = std::make_shared<game::HumanPlayer>(0, suit, "7");
  // In the round's order: sorted at every card dealt.
  human->hand = rulewright::sort_cards(seat_cards(0, cards_dealt), suit, "7");
  TableParts::round(root).with([&](shell::RoundState& r) {
    r = {};
    r.human_player = human;
    r.trump_suit = trump_suit;
    r.trump_rank = std::string(1, '7');  // a literal here trips g++ 12's -Wrestrict
  });
  root.set_user_seat(human);
  root.update_hand_display(human->hand, {trump_suit, "7"});
  return human;
}

void open_calling(GameScreen& root, const rulewright::Cards& hand) {
  rulewright::CallingCardCounts counts;
  for (const rulewright::Card c : hand) game::count_calling_card(counts, c);
  const auto states = game::calling_button_states(counts);
  // Only the four suit buttons are set, not the two joker ones, and a suit without a state keeps
  // its button as it was.
  for (int k = 0; k < 4; ++k)
    if (states[static_cast<std::size_t>(k)])
      root.set_calling_button_disabled(k, *states[static_cast<std::size_t>(k)]);
}

void deal(GameScreen& root) {
  const auto human = new_round(root, 9, std::nullopt);
  open_calling(root, human->hand);
  root.update_bottom_display(1, {});
  // The pictures are decoded and scaled at their first drawing: done now, the flights are still
  // under way when the table is next drawn.
  root.repaint();
  // The card backs of this turn of the deal, each part of its way to its seat.
  const double duration = shell::DEAL_WAIT_TIME * 0.5;
  for (int seat = 1; seat <= 3; ++seat) {
    root.animate_pickup_bottom(game::PlayerNo(seat), duration, game::Transition::linear);
  }
}

}  // namespace

// These names are repeated as literals in stage_table_scene, so a new scene has to be added in
// both places. The static vector makes the returned reference valid for the rest of the program.
const std::vector<std::string_view>& table_scene_names() {
  static const std::vector<std::string_view> names{"deal", "selection", "calling", "trick"};
  return names;
}

bool stage_table_scene(GameScreen& root, std::string_view scene) {
  if (scene == "deal") {
    deal(root);
  } else if (scene == "calling") {
    const auto human = new_round(root, 25, std::nullopt);
    open_calling(root, human->hand);
    root.update_bottom_display(1, {});
    root.set_message(game::pick("发牌中，可以亮主。", "Dealing: you may call a trump."));
  } else if (scene == "selection") {
    auto human = new_round(root, 25, "♥");
    // Taken from seat 1's share, so no deck position is used twice; the hand grows to 25 + 8 = 33
    // cards.
    for (const rulewright::Card c : seat_cards(1, 8)) human->hand.push_back(c);
    human->hand = rulewright::sort_cards(human->hand, "♥", "7");
    root.update_hand_display(human->hand, {"♥", "7"});
    // Toggled after the last update_hand_display, so the positions refer to the 33-card hand and
    // not to the earlier 25 cards.
    for (const int position : {4, 5, 11}) root.toggle_card_selection(position);
    TableParts::round(root).with([](shell::RoundState& r) { r.host_player = 0; });
    root.update_host_label(game::THE_USER);
    root.set_button_disabled(game::TableButton::play, false);
    root.set_message(game::language_text("play_message_0"));
  } else if (scene == "trick") {
    auto human = new_round(root, 20, "♥");
    // State and display are written separately, so the host and the score of 35 given here must
    // match the calls below.
    TableParts::round(root).with([](shell::RoundState& r) {
      r.host_player = 2;
      r.total_attack_score = 35;
    });
    root.update_host_label(game::PlayerNo(2));
    root.update_trump_display(false, true, std::nullopt, "♥");
    root.update_score_display(35);
    rulewright::Trick trick;
    for (int seat = 0; seat < 4; ++seat) {
      // Index 20 is each seat's 21st card, deck positions 80 to 83. The user's hand stops at index
      // 19, so the card played is not also still held.
      const rulewright::Cards play = {seat_cards(seat, 21)[20]};
      trick.push_back({seat, play});
      root.update_trick_display(trick, game::PlayerNo(seat));
    }
  } else {
    // Reached before anything on the table or in the round state has been touched.
    return false;
  }
  return true;
}

}  // namespace tarnwick::table
