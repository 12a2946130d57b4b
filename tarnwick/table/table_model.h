// What the table shows, as one value the views draw from: the seats (nickname, avatar, title and
// the label over each: the host or partner mark, or its points), the human seat's hand and the
// user's selection, the bottom and how it is shown, the trick boxes, the host and the partner,
// the called suit and the trump, the attacking points, the message line, the buttons' and the
// calling buttons' state, and the user's open turn. The GUI thread owns the one current model
// (each GameScreen has its own); whoever drives the table changes it through GameScreen's views,
// which post each change to the GUI thread and draw what it changed.
#pragma once

#include <tarnwick/game/table_view.h>

#include <rulewright/rules/card.h>

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::table {

// A seat as the table shows it; empty texts show nothing new.
struct SeatModel {
  std::string nickname;
  std::string avatar_picture;  // the picture's file
  // What the seat shows when the picture cannot be had, once a seat update has named it.
  std::string avatar_fallback;
  std::string title;
  // The label over the seat: the host or partner mark, or the seat's points.
  std::string label;
  bool operator==(const SeatModel&) const = default;
};

// A change to a seat: each member set is shown, the others stay.
struct SeatChange {
  std::optional<std::string> nickname = std::nullopt;
  std::optional<std::string> avatar_picture = std::nullopt;
  std::optional<std::string> avatar_fallback = std::nullopt;
  std::optional<std::string> title = std::nullopt;
};

// The cards one seat's trick box shows, in the order shown.
struct TrickBox {
  rulewright::Cards cards;
  bool face_up = true;
  bool operator==(const TrickBox&) const = default;
};

// A button as a round or a table set it; none: as its screen built it.
struct ButtonModel {
  std::optional<bool> enabled;
  std::optional<std::string> caption;
  bool operator==(const ButtonModel&) const = default;
};

struct TableModel {
  // By local player number: 0 the user (bottom), 1 right, 2 top, 3 left.
  std::array<SeatModel, 4> seats;
  // The human seat's hand in the order it is shown (sorted under the trump it was given with).
  rulewright::Cards hand;
  // The user's selection, the one the table's handlers confirm: the selected cards in the order
  // they were tapped, and per card of `hand` whether it stands raised. An emptied selection's
  // cards come down when the hand is next drawn.
  std::vector<bool> raised;
  rulewright::Cards selected;
  rulewright::Cards bottom;
  int show_bottom = 0;  // 0 nothing, 1 the bottom face down, 2 its faces
  std::array<TrickBox, 4> tricks;
  std::optional<int> host_player;
  std::optional<int> host_partner;
  std::optional<std::string> called_suit;  // "♠" ... "RJ"; none: no icon
  std::optional<std::string> trump_suit;
  std::optional<int> attack_score;  // none: no points shown
  std::string message;
  std::map<game::TableButton, ButtonModel> buttons;
  // The calling buttons in the order ♠ ♥ ♣ ♦ BJ RJ; none: as the screen built them.
  std::array<std::optional<bool>, 6> calling_enabled;
  // The user's turn while one is open: what it waits for and what its decision is checked
  // against. No turn open: nobody waits for the user.
  std::optional<game::UserTurn> turn;

  bool operator==(const TableModel&) const = default;
};

// The selection's operations, each keeping `raised` and `selected` one selection.
// The card at `position` of the hand rises (selected last) or falls (its first copy in tap order
// leaves the selection). False when no card lies there.
bool toggle_selection(TableModel& model, int position);
// Nothing selected; the raised cards stay up until the hand is shown again (`show_hand`).
void clear_selection(TableModel& model);
// The selected cards that `held` does not hold (as many copies as it lacks) leave the selection.
void keep_selection_within(TableModel& model, const rulewright::Cards& held);
// A new hand: the selection kept within it, its raised positions kept where the hand is the same.
void show_hand(TableModel& model, rulewright::Cards hand);

}  // namespace tarnwick::table
