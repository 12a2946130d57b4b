// What a round's thread may do to the table: write the message line and the buttons, play an
// effect, and ask for the table's views. The table's own implementation (a GameScreen, the table
// root) hands every call to the GUI thread; a test's implementation records the calls. Any thread.
#pragma once

#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>
#include <tarnwick/shell/sound_slot.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::game {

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
};

// How a flying card moves: evenly, or backing off before (in_back) or overshooting after
// (out_back) its flight.
enum class Transition { linear, in_back, out_back };

// "linear", "in_back", "out_back".
std::string_view transition_name(Transition t);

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
  virtual void set_seat_label(int seat, const std::string& text) = 0;
  virtual void clear_trick_display() = 0;
  // Empties the bottom area (the bottom went into a hand).
  virtual void clear_bottom_area() = 0;
  // 0 nothing, 1 the bottom face down, 2 its faces.
  virtual void update_bottom_display(int show_bottom, const rulewright::Cards& bottom) = 0;
  // The human seat's hand as it is now: called on the thread that changes the hand.
  virtual void update_hand_display(const rulewright::Cards& hand) = 0;
  virtual void update_host_label(std::optional<int> host_player) = 0;
  // Suits as "♠" ... "RJ"; each icon shown only when its flag is set.
  virtual void update_trump_display(bool show_called, bool show_trump,
                                    const std::optional<std::string>& called_suit,
                                    const std::optional<std::string>& trump_suit) = 0;
  // With a called card the trick is not read: `card_status` 0 one back, 1 its face, 2 twice.
  virtual void update_trick_display(const rulewright::Trick& trick, int player_id,
                                    std::optional<rulewright::Card> called_card,
                                    std::optional<int> card_status) = 0;
  // The round's attacking points.
  virtual void update_score_display(int score) = 0;
  // The seats' points over the seats but the host's; `clear_score` empties them but the partner's.
  virtual void update_player_score(std::optional<std::array<int, 4>> scores, bool clear_score,
                                   std::optional<int> host_player,
                                   std::optional<int> host_partner) = 0;
  virtual void animate_pickup_bottom(int player_id, double duration, Transition t_mode) = 0;
  virtual void animate_assign_bottom(int player_id) = 0;
};

// A view that does nothing: the table of a round that has none.
TableView& null_table_view();

}  // namespace tarnwick::game
