// What the table shows, as one value the views draw from: the seats' nicknames, avatars and
// titles, the human seat's hand, the bottom and how it is shown, the host and the partner, the
// called suit and the trump, the attacking points and the message line. The GUI thread owns the one
// current model (each GameScreen has its own); whoever drives the table changes it through
// GameScreen's views, which post each change to the GUI thread and draw what it changed.
#pragma once

#include <rulewright/rules/card.h>

#include <array>
#include <optional>
#include <string>

namespace tarnwick::table {

// A seat as the table shows it; empty texts show nothing new.
struct SeatModel {
  std::string nickname;
  std::string avatar_picture;  // the picture's file
  std::string title;
  bool operator==(const SeatModel&) const = default;
};

// A change to a seat: each member set is shown, the others stay.
struct SeatChange {
  std::optional<std::string> nickname;
  std::optional<std::string> avatar_picture;
  std::optional<std::string> title;
};

struct TableModel {
  // By local player number: 0 the user (bottom), 1 right, 2 top, 3 left.
  std::array<SeatModel, 4> seats;
  // The human seat's hand in the order it is shown (sorted under the trump it was given with).
  rulewright::Cards hand;
  rulewright::Cards bottom;
  int show_bottom = 0;  // 0 nothing, 1 the bottom face down, 2 its faces
  std::optional<int> host_player;
  std::optional<int> host_partner;
  std::optional<std::string> called_suit;  // "♠" ... "RJ"; none: no icon
  std::optional<std::string> trump_suit;
  std::optional<int> attack_score;  // none: no points shown
  std::string message;

  bool operator==(const TableModel&) const = default;
};

}  // namespace tarnwick::table
