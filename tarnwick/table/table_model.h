// What the table shows of a round, as one value the views draw from: the human seat's hand, the
// bottom and how it is shown, the host and the partner, the called suit and the trump, the
// attacking points and the message line. The GUI thread owns the one current model
// (each GameScreen has its own); whoever drives the table changes it through GameScreen's views,
// which post each change to the GUI thread and draw what it changed.
#pragma once

#include <rulewright/rules/card.h>

#include <optional>
#include <string>

namespace tarnwick::table {

struct TableModel {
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
