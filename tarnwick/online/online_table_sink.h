// What the online table asks of the table it drives, at the level of intent: the seats, the trick
// boxes, the hand, the bottom, the trump, the scores, the message line, the controls, the human's
// turn, the results, and the way in and out of a table. The table implements it on its model;
// tests record it. Every seat is a local player number (0 the user).
#pragma once

#include <tarnwick/online/event_records.h>

#include <rulewright/rules/card.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick::online {

// One seat's panel. None: the panel's own fallback (the user's nickname setting, the seat's
// default avatar or, for a person's seat, a new player's, title level 1).
struct SeatView {
  std::optional<std::string> nickname;
  std::optional<std::string> avatar;
  std::optional<int> title_level;
  // Another person holds the seat (not a computer player, not an empty seat).
  bool person = false;
  bool operator==(const SeatView&) const = default;
};

// How one card stands in a trick box for a call: the calling card face down, the revealed called
// card, an anti-call's pair.
enum class CallCardShow { face_down, face_up, pair };

enum class BottomShow { none, card_back, face_up };

// A card back's flight: one dealt card to a seat, the bottom picked up by a seat, the bottom put
// down by a seat, the bottom taken by the round's host as the deal ends (at the dealing pace).
enum class BottomFlight { deal_card, pick_up, put_down, deal_pick_up };

enum class Control { start, leave, reselect };

enum class Sound { call, anti_call, deal_start, deal_stop, play_card, flush, tractor };

enum class TurnKind { burial, play };

// The human's turn as it opens: the button to enable, and what the user is told. Opening a turn
// opens the card selection, empty.
struct TurnOpening {
  TurnKind kind = TurnKind::play;
  // The server decides the turn itself after this long; 0 when it gives no figure.
  int time_limit_seconds = 0;
  std::string notice;
  bool operator==(const TurnOpening&) const = default;
};

// The user's own result of a round, its numbers bounded.
struct RoundOutcome {
  bool is_in_winning_team = false;
  bool is_1v3 = false;
  std::optional<std::int64_t> total_score;  // none: the server sent none
  int num_user = 1;
  bool operator==(const RoundOutcome&) const = default;
};

class OnlineTableSink {
 public:
  virtual ~OnlineTableSink() = default;

  virtual void set_seat(PlayerNo player_no, const SeatView& seat) = 0;
  // The seat's label: the host or partner mark, or the seat's points.
  virtual void set_seat_label(PlayerNo player_no, const std::string& text) = 0;
  // A play in its player's trick box, replacing what the box showed.
  virtual void show_play(PlayerNo player_no, const rulewright::Cards& cards) = 0;
  virtual void show_call_card(PlayerNo player_no, rulewright::Card card, CallCardShow how) = 0;
  virtual void clear_tricks() = 0;
  // The trick boxes empty a moment later (the round's end stays in view a while).
  virtual void clear_tricks_later() = 0;
  // The table reset for a new deal: hand, seat labels, message, trump pictures, calling buttons.
  virtual void clear_round() = 0;
  virtual void set_hand(const rulewright::Cards& hand) = 0;
  virtual void set_bottom(BottomShow show, const rulewright::Cards& cards) = 0;
  virtual void move_bottom(PlayerNo player_no, BottomFlight flight) = 0;
  // The called-suit and trump pictures; a value that is none leaves its picture as it is.
  virtual void set_trump(const std::optional<TrumpName>& called_suit,
                         const std::optional<TrumpName>& trump_suit) = 0;
  // None: the table's own attacking points.
  virtual void set_attack_score(std::optional<std::int64_t> score) = 0;
  virtual void set_message(const std::string& text) = 0;
  virtual void set_control(Control control, bool enabled) = 0;
  // Per calling button, in the order of suit_and_jokers; none leaves the button as it is.
  virtual void set_calling_buttons(const std::array<std::optional<bool>, 6>& enabled) = 0;
  virtual void play_sound(Sound sound) = 0;
  virtual void open_turn(const TurnOpening& turn) = 0;
  virtual void close_turn(TurnKind kind) = 0;
  virtual void show_results(const RoundOutcome& outcome) = 0;
  virtual void show_invitation(const TableInvite& invite) = 0;
  virtual void show_join_request(const JoinRequest& request) = 0;
  // The join the user asked for is answered: enter that table.
  virtual void enter_table(const std::string& table_id) = 0;
  // The server closed the table: back to the single-player table, its channel dropped.
  virtual void leave_dissolved_table(const std::string& message) = 0;
  // The user sits down at a table, and stands up again (left or dissolved).
  virtual void table_entered() {}
  virtual void table_left() {}
};

// The commands the online table sends on the table channel, seats as server seat numbers.
class TableCommands {
 public:
  virtual ~TableCommands() = default;
  virtual void call_card(const TrumpName& suit, ServerSeat seat_no) = 0;
  virtual void anti_call(const TrumpName& anti_called_trump) = 0;
  virtual void play_cards(const rulewright::Cards& cards_played) = 0;
  virtual void put_down_bottom(bool is_baguo, const rulewright::Cards& bottom_cards,
                               const CallingCounts& calling_card_counts) = 0;
  virtual void stop_game() = 0;
  // False once the table's channel has given up: a command then reaches nobody.
  virtual bool reachable() const { return true; }
};

// The texts of the language files the online table shows, in the current language.
class OnlineTexts {
 public:
  virtual ~OnlineTexts() = default;
  virtual bool chinese() const = 0;
  // A language text by its key ("baguo_message", "player_host_text", ...).
  virtual std::string text(const std::string& key) const = 0;
  // The display name of a suit or joker; empty when the language has none.
  virtual std::string suit_name(const std::string& suit) const = 0;
};

}  // namespace tarnwick::online
