// The online table's state and its decisions, apart from any window: the seat the user holds, the
// values of the running round, the human's one open turn and the join the user asked for. It is
// handed the channels' records one at a time, in arrival order, and the user's decisions; it
// drives the table through OnlineTableSink and the server through TableCommands.
#pragma once

#include <tarnwick/online/event_records.h>
#include <tarnwick/online/online_table_sink.h>

#include <rulewright/rules/card.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::online {

// Where a round stands: which of the user's turns the server may open. `none` until a deal
// starts at this table.
enum class RoundPhase { none, dealing, burial, play, ended };

// Everything a round sets; a new deal starts from these defaults.
struct RoundValues {
  RoundPhase phase = RoundPhase::none;
  bool result_counted = false;  // the user's result of this round has been shown and counted
  bool is_called = false;
  std::optional<TrumpName> called_suit;
  std::optional<TrumpName> trump_suit;
  std::optional<PlayerNo> host_player;
  std::optional<PlayerNo> host_partner;
  bool is_baguo = false;
  rulewright::Cards hand;
  rulewright::Cards bottom_cards;
  std::vector<TrickPlay> trick_in_progress;
  std::optional<std::array<rulewright::Cards, 4>> saved_hands;
  std::vector<TrumpName> anti_suits;
  CallingCounts calling_card_counts;
  bool has_anti_called = false;
  // The user's call went out; the deal's next cards do not light the buttons again.
  bool call_sent = false;
  std::optional<std::int64_t> total_attack_score;
  // The user's plays sent and not yet reported back by the table channel, and how many of them
  // the hand of a later turn (from the presence channel) already left out.
  int plays_unreported = 0;
  int plays_in_later_hand = 0;
  bool operator==(const RoundValues&) const = default;
};

// The human's open turn. Each turn has its own number, so a decision is taken for one turn only.
struct OpenTurn {
  TurnKind kind = TurnKind::play;
  std::uint64_t number = 0;
  CallingCounts calling_card_counts;  // burial: the record the turn was opened with
  bool operator==(const OpenTurn&) const = default;
};

struct OnlineTableState {
  std::optional<std::string> table_id;   // the table the user sits at
  std::optional<ServerSeat> my_seat_no;  // the user's server seat
  bool is_table_host = false;
  // From a round's start to its end: the table's manager starts the next round only after it.
  bool round_running = false;
  // The seats as the server last listed them, by server seat.
  std::array<std::optional<SeatRecord>, 4> table_seats;
  // The table the user asked to join and has no answer to yet.
  std::optional<std::string> pending_join;
  RoundValues round;
  std::optional<OpenTurn> turn;
  std::uint64_t turns_opened = 0;
  bool operator==(const OnlineTableState&) const = default;
};

class OnlineTableCore {
 public:
  OnlineTableCore(OnlineTableSink& sink, TableCommands& commands, const OnlineTexts& texts);

  // The user sits at `table_id` in `seat_no` (0 to 3); a round of another table is forgotten.
  void entered(const std::string& table_id, ServerSeat seat_no, bool is_host);
  // The table, the seat and the round are forgotten.
  void left();
  // The user asked to join `table_id`; only its answer may enter a table.
  void asked_to_join(const std::string& table_id);

  void handle(const PresenceRecord& record);
  void handle(const TableRecord& record);

  // The user's decisions; each returns whether a command went out.
  bool confirm_burial(const rulewright::Cards& buried);
  // `cards`: the selection, or the cards a failed throw must play instead.
  bool confirm_play(const rulewright::Cards& cards);
  bool call_trump(const TrumpName& name);

  const OnlineTableState& state() const { return state_; }

 private:
  struct PresenceVisitor;
  struct TableVisitor;

  std::string pick(const char* chinese, const char* english) const;
  std::string suit_name(const std::string& suit) const;
  // What a play turn tells the user: the server plays for a user who takes too long.
  std::string play_notice() const;
  bool at_table() const { return state_.table_id.has_value(); }
  // Whether the table's commands reach the server; the user is told when they do not.
  bool reachable();
  void set_hand(rulewright::Cards hand, bool under_trump);
  void open_turn(TurnKind kind, const CallingCounts& counts);
  void close_turn();
  void reset_round();
  // A round dealt at this table moves on to `phase`; no round, no move.
  void advance_to(RoundPhase phase);
  void dealing_seen();
  // The calling buttons go dark and no anti-call is offered any more.
  void close_calling();
  void enter_if_asked(const std::optional<std::string>& table_id);

  OnlineTableSink& sink_;
  TableCommands& commands_;
  const OnlineTexts& texts_;
  OnlineTableState state_;
};

}  // namespace tarnwick::online
