// The table as a round sees it: every display change, widget write, sound and popup of a round
// goes through this interface. The application's implementation carries each call to the GUI
// thread; a test's implementation records the calls. A display call runs `delay` seconds after it
// is made, with the values it was given; the other calls take effect in the order they are made.
#pragma once

#include <tarnwick/game/round_pacer.h>
#include <tarnwick/game/table_view.h>
#include <tarnwick/shell/round_state.h>
#include <tarnwick/shell/sound_slot.h>

#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::game {

// What the records update of a round end is given.
struct RoundRecordsInput {
  bool is_in_winning_team = false;
  bool is_1v3 = false;
  int total_score = 0;
  // The server's copy of the records, read after the round's progress was sent.
  std::optional<shell::PlayerRecords> server_records;
};

struct RecordsUpdate {
  bool is_level_up = false;
  bool is_title_level_up = false;
};

class RoundView {
 public:
  virtual ~RoundView() = default;

  // Display calls.
  // The multiplayer form leaves the save, history and auto-play buttons alone.
  virtual void clear_host_label(double delay, bool is_multi = false) = 0;
  virtual void clear_trick_display(double delay) = 0;
  // Empties the bottom area's box.
  virtual void clear_bottom_box(double delay) = 0;
  // 0 empty, 1 the card backs, 2 the cards face up.
  virtual void update_bottom_display(double delay, int show_bottom,
                                     const rulewright::Cards& bottom_cards) = 0;
  virtual void update_hand_display(double delay, const rulewright::Cards& hand) = 0;
  virtual void update_host_label(double delay, int host_player) = 0;
  virtual void update_trump_display(double delay, bool show_called, bool show_trump,
                                    const std::optional<std::string>& called_suit,
                                    const std::optional<std::string>& trump_suit) = 0;
  // With no called card: `player_id`'s play in `trick`. With an empty trick and a called card:
  // that card at the seat, face down (status 0), face up once (1) or twice (2).
  virtual void update_trick_display(double delay, const rulewright::Trick& trick, int player_id,
                                    std::optional<rulewright::Card> called_card = std::nullopt,
                                    std::optional<int> card_status = std::nullopt) = 0;
  virtual void animate_pickup_bottom(double delay, int player_id, double duration,
                                     const std::string& t_mode) = 0;
  virtual void animate_assign_bottom(double delay, int player_id) = 0;

  // Widget writes.
  virtual void set_message(const std::string& text) = 0;
  virtual void set_disabled(TableButton button, bool disabled) = 0;
  // The calling buttons by index: ♠ ♥ ♣ ♦ BJ RJ.
  virtual void set_calling_disabled(int index, bool disabled) = 0;
  virtual void set_host_label(int seat, const std::string& text) = 0;
  // The attacking side's score label.
  virtual void update_score_display(int score) = 0;
  // Every seat but the host shows its points; with clear_score, the labels of every seat but the
  // host and the host's partner are emptied instead.
  virtual void update_player_score(const std::array<int, 4>& scores, bool clear_score,
                                   std::optional<int> host_player,
                                   std::optional<int> host_partner) = 0;
  // Shows the tricks again, play by play, on the round's thread, paced by `pacer`; returns when
  // done or at once on the round's stop.
  virtual void replay_tricks(const std::vector<rulewright::Trick>& tricks,
                             const std::optional<rulewright::Trick>& trick_in_progress,
                             RoundPacer& pacer) = 0;

  // Sounds; the round plays effects only while they are switched on.
  virtual bool sound_loaded(shell::SoundSlot slot) = 0;
  virtual void play_sound(shell::SoundSlot slot) = 0;
  virtual void stop_sound(shell::SoundSlot slot) = 0;
  virtual void set_sound_loop(shell::SoundSlot slot, bool on) = 0;

  // The round end's popups.
  virtual void open_records_popup(double delay, bool is_in_winning_team) = 0;
  // Applies the round to the player's records on the GUI thread, then calls `done` there.
  virtual void update_player_records(const RoundRecordsInput& input,
                                     std::function<void(RecordsUpdate)> done) = 0;
  virtual void update_records_popup(double delay, RecordsUpdate update) = 0;
  // The level-up and title-up pictures on the records popup.
  virtual void show_level_up_img(double delay, bool show) = 0;
  virtual void show_title_up_img(double delay, bool show) = 0;
  virtual void open_warning_popup(double delay, const std::string& title,
                                  const std::string& message, bool disable_button) = 0;
  virtual void open_login_popup(double delay) = 0;
  // Runs `then` on the GUI thread once no records popup is open (at once when none is).
  virtual void after_records_popup(std::function<void()> then) = 0;
};

}  // namespace tarnwick::game
