// What a round's thread may do to the table: write the message line and the buttons, play an
// effect, ask for the table's views, seat the user, open and close the user's turns and read or
// empty the user's selection. The table's own implementation (a GameScreen, the table root) hands
// every call to the GUI thread; a test's implementation records the calls. Any thread.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>
#include <tarnwick/game/player_no.h>
#include <tarnwick/shell/sound_slot.h>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::game {

class HumanPlayer;

// The buttons of the table screens that a round enables, disables or relabels.
enum class TableButton {
  play,
  assign,
  reselect,
  save,
  load,
  history,
  auto_play,
  new_game,
  login,
  help,
  start,      // multiplayer screen only
  leave,      // multiplayer screen only
  dashboard,  // single-player screen only
  friends,    // single-player screen only
};

// How a flying card moves: evenly, or backing off before (in_back) or overshooting after
// (out_back) its flight.
enum class Transition { linear, in_back, out_back };

// "linear", "in_back", "out_back".
std::string_view transition_name(Transition t);

// The trump the table orders a hand and a play by.
struct CardOrder {
  std::optional<std::string> trump_suit;  // a suit symbol, "BJ" or "RJ"; none: no trump yet
  std::string trump_rank{rulewright::LEAD_RANK};
  bool operator==(const CardOrder&) const = default;
};

// The single-player round's trump as it stands now (any thread).
CardOrder round_card_order();

// What a turn of the user waits for.
enum class TurnKind { play, burial };

// The user's turn as the table checks its decision: the hand it is made from, and for a play the
// trick so far and the hands of the trick's head (a throw is checked against them).
struct UserTurn {
  TurnKind kind = TurnKind::play;
  rulewright::Cards hand;
  rulewright::Trick trick;
  std::optional<std::array<rulewright::Cards, 4>> saved_hands;
  std::optional<std::string> called_suit;
  CardOrder order;
  bool operator==(const UserTurn&) const = default;
};

class TableView {
 public:
  virtual ~TableView() = default;

  virtual void set_message(const std::string& text) = 0;
  virtual void set_button_disabled(TableButton button, bool disabled) = 0;
  virtual void set_button_text(TableButton button, const std::string& text) = 0;
  // `suit_ind` 0 to 5: ♠ ♥ ♣ ♦ BJ RJ.
  virtual void set_calling_button_disabled(int suit_ind, bool disabled) = 0;
  // Plays the effect when sound effects are on and it is loaded.
  virtual void play_sound(shell::SoundSlot slot) = 0;

  // The table's views; each draws on the table it belongs to.
  virtual void clear_host_label(bool is_multi) = 0;
  // The label over a seat (0 to 3): the host or partner mark, or its points.
  virtual void set_seat_label(PlayerNo seat, const std::string& text) = 0;
  virtual void clear_trick_display() = 0;
  // Empties the bottom area (the bottom went into a hand).
  virtual void clear_bottom_area() = 0;
  // 0 nothing, 1 the bottom face down, 2 its faces.
  virtual void update_bottom_display(int show_bottom, const rulewright::Cards& bottom) = 0;
  // The human seat's hand as it is now, ordered by `order`: called on the thread that changes
  // the hand.
  virtual void update_hand_display(const rulewright::Cards& hand, const CardOrder& order) = 0;
  virtual void update_host_label(std::optional<PlayerNo> host_player) = 0;
  // Suits as "♠" ... "RJ"; each icon shown only when its flag is set.
  virtual void update_trump_display(bool show_called, bool show_trump,
                                    const std::optional<std::string>& called_suit,
                                    const std::optional<std::string>& trump_suit) = 0;
  // The seat's play in `trick`, ordered by `order`. With a called card the trick is not read:
  // `card_status` 0 one back, 1 its face, 2 twice.
  virtual void update_trick_display(const rulewright::Trick& trick, PlayerNo player_id,
                                    std::optional<rulewright::Card> called_card,
                                    std::optional<int> card_status, const CardOrder& order) = 0;
  // The round's attacking points.
  virtual void update_score_display(int score) = 0;
  // The seats' points over the seats but the host's; `clear_score` empties them but the partner's.
  virtual void update_player_score(std::optional<std::array<int, 4>> scores, bool clear_score,
                                   std::optional<PlayerNo> host_player,
                                   std::optional<PlayerNo> host_partner) = 0;
  virtual void animate_pickup_bottom(PlayerNo player_id, double duration, Transition t_mode) = 0;
  virtual void animate_assign_bottom(PlayerNo player_id) = 0;

  // The user's seat: the table's handlers hand its decisions to it (none: no user seated).
  virtual void set_user_seat(std::shared_ptr<HumanPlayer> seat) = 0;
  // A turn of the user opens and closes; the seat's own turn opens and closes with it.
  virtual void open_turn(const UserTurn& turn) = 0;
  virtual void close_turn() = 0;
  // The user's selection: how many cards stand raised now, and all of them lowered.
  virtual std::size_t selection_size() const = 0;
  virtual void clear_selection() = 0;
};

// A view that does nothing: the table of a round that has none.
TableView& null_table_view();

}  // namespace tarnwick::game
