// The table's shared state: one instance for the whole process, which both table screens and
// every display, handler and round read and write. It belongs to the GUI thread: another thread
// hands its changes over through schedule_once.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>
#include <tarnwick/shell/device_class.h>
#include <tarnwick/shell/gameplay_constants.h>
#include <tarnwick/shell/window_resize.h>

#include <QPointer>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>

namespace tarnwick::game {
class HumanPlayer;
}

namespace tarnwick::table {

class TableScreen;

// The card pictures of the bottom pile and the trick boxes are this much smaller than a card.
inline constexpr double CARD_DISPLAY_SCALE = shell::SizeConstants{}.CARD_DISPLAY_SCALE;

// The sizes come first (font_size, card_width, card_height, the overlap steps, scale, scale_x,
// scale_y), rewritten on every window resize.
struct GameScreenState : shell::TableSizes {
  // The bottom area: 0 empty, 1 eight card backs, 2 the bottom's faces.
  int is_showing_bottom = 1;
  std::shared_ptr<game::HumanPlayer> human_player;
  std::optional<int> host_player;
  std::optional<int> host_partner;
  rulewright::Trick trick_in_progress;
  double deal_wait_time = shell::DEAL_WAIT_TIME;
  // The table screen currently shown; its root holds the table's widgets.
  QPointer<TableScreen> game_app;
  // The latest single-player snapshot record.
  std::shared_ptr<const nlohmann::ordered_json> game_state;
  int total_attack_score = 0;
  bool is_called = false;
  bool is_baguo = false;
  rulewright::Cards bottom_cards;
  std::optional<std::string> trump_suit;  // a suit symbol, "BJ" or "RJ"
  std::string trump_rank{rulewright::LEAD_RANK};
  std::string assign_bottom_msg;
  std::string flush_msg;
  int num_card_selected = 0;
};

}  // namespace tarnwick::table
