// One table of the fake game server, the server's side of an online round: four seats (clients
// and computer players), the seeded deal with trump calls, the bottom and its burial, the two
// anti-call rounds, the reveal, the tricks, the scores and the results. Every command a client
// sends is checked; what the server says goes into an outbox of frames for the table channel or
// a user's presence channel. No Qt and no clock: the one pending step (the next deal step, a
// computer player's move, a time-out) is run by whoever owns the table, after its delay.
//
// Beyond the events themselves:
//  - a refused command is answered on the sender's table channel alone with
//    {"type":"error","code":...,"message":...} (codes: bad_frame, unknown_command, not_seated,
//    not_manager, wrong_phase, wrong_seat, already_called, bad_suit, no_calling_card,
//    bad_payload, bad_burial, not_held, bad_option, invalid_lead, invalid_follow, server_error);
//    the refused turn stays open and its time limit runs on;
//  - "table_state" holds "table_id", "seats" (a computer player's seat has a null "user_id"),
//    "manager_seat_no" and "round": null between rounds, else the phase, "round_no",
//    "host_player", "called_suit", "trump_suit" (once revealed), "trump_rank",
//    "anti_called_trump", "partner_revealed", "is_1v3", the asker's "hand", "hand_counts",
//    "trick_leader", "current_player", "trick", "tricks_played", "scores" (points won per
//    seat), "total_attack_score" and "awaiting" ("burial", "anti_call", "play" or null: what
//    the table waits for from the asker);
//  - after each trick "score.update" gives every seat's points while the partner is unknown,
//    "score.total" the attackers' points once the partner is revealed.
#pragma once

#include <rulewright/bot/player_record.h>
#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>
#include <rulewright/rules/trump.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

struct FakeTableOptions {
  std::uint64_t seed = 1;  // round n of a table deals with seed + n - 1
  int deal_step_ms = 200;  // between the 25 dealing steps
  int bot_delay_ms = 300;  // before each move of a computer player
  int bottom_timeout_ms = 60000;
  int anti_call_timeout_ms = 30000;
  int play_timeout_ms = 60000;
  // A refused lead or follow ends the round ("round.ended", "invalid_play") instead of an error
  // frame to its sender, whose turn then stays open.
  bool invalid_play_ends_round = false;
  // A client's play time-out ends the round ("round.ended", "timeout") instead of a play made
  // for it.
  bool play_timeout_ends_round = false;
  // A deal that nobody called is assigned to a seat holding a single 7 ("card.assigned");
  // without that seat, or with this off, it ends with "round.ended", "no_call".
  bool assign_when_no_call = true;
};

// One frame for the table channel (every member, or `user_id` alone) or the presence channel of
// `user_id`.
struct TableOutgoing {
  enum class Channel { table, presence };
  Channel channel = Channel::table;
  std::optional<int> user_id;
  nlohmann::ordered_json frame;
};

struct TableSeat {
  int user_id = 0;  // 0: a computer player
  std::string nickname;
  std::string avatar;
  int title_level = 1;
  bool is_client() const { return user_id != 0; }
};

class FakeTable {
 public:
  using Json = nlohmann::ordered_json;
  enum class Phase { idle, dealing, burying, anti_calling, playing };

  FakeTable(std::string table_id, FakeTableOptions options);

  const std::string& id() const { return id_; }
  const FakeTableOptions& options() const { return options_; }

  // Membership. seat_user gives the user's seat (the one held, or the lowest free one), or no
  // value when the table is full or a round is running; it tells the members ("joined").
  std::optional<int> seat_user(int user_id, const std::string& nickname, const std::string& avatar,
                               int title_level);
  // Frees the user's seat ("left", with the hand-over of the table's management); during a round
  // a computer player takes the seat over.
  void unseat(int user_id);
  std::optional<int> seat_of(int user_id) const;
  int manager_seat() const { return manager_seat_; }  // -1 when no client sits
  int client_count() const;
  std::vector<int> client_users() const;
  const std::array<TableSeat, 4>& seats() const { return seats_; }

  // A text frame from a member's table channel (pings are the channel's own).
  void command(int user_id, const std::string& text);
  // Ends a running round as the table closes.
  void dissolve();

  // The pending step: its delay, an id that changes whenever a new step is set, and running it.
  std::optional<int> pending_delay_ms() const;
  std::uint64_t pending_id() const { return pending_id_; }
  void run_pending();

  std::vector<TableOutgoing> take_output();

  // The "table_state" answer for `user_id`.
  Json table_state(int user_id) const;

  Phase phase() const { return phase_; }
  int rounds_started() const { return round_no_; }
  const std::vector<rulewright::PlayerRecord>& records() const { return records_; }
  const rulewright::Cards& bottom() const { return bottom_; }

 private:
  void send_table(Json frame, std::optional<int> user_id = std::nullopt);
  void send_presence(int seat, Json frame);
  void refuse(int user_id, const std::string& code, const std::string& message);
  void schedule(int delay_ms, std::function<void()> step);
  void clear_pending();
  std::string nickname_of(int seat) const;

  void on_start_game(int user_id);
  void on_call_card(int seat, const Json& frame);
  void on_put_down_bottom(int seat, const Json& frame);
  void on_anti_call(int seat, const Json& frame);
  void on_play_cards(int seat, const Json& frame);
  void on_stop_game(int user_id);

  void start_round();
  void deal_step();
  void computer_calls();
  void make_call(int seat, const std::string& suit, bool assigned);
  void finish_deal();
  void start_burial(int seat, bool after_anti_call);
  void burial_timeout();
  void computer_burial();
  void finish_burial(const rulewright::Cards& buried);
  void start_anti_round(int round);
  void ask_next_anti_caller();
  void accept_anti_call(int seat, const std::string& option);
  void end_anti_round();
  void reveal();
  void start_trick();
  void ask_play();
  void computer_play();
  void accept_play(int seat, const rulewright::Cards& cards);
  void finish_trick();
  void end_round(const std::string& reason);
  void end_round_early(Json frame);

  rulewright::Cards computer_choice(int seat) const;
  bool is_awaited(int seat) const;

  std::string id_;
  FakeTableOptions options_;
  std::array<TableSeat, 4> seats_;
  int manager_seat_ = -1;
  std::vector<TableOutgoing> outbox_;

  std::function<void()> pending_;
  int pending_ms_ = 0;
  std::uint64_t pending_id_ = 0;

  // The round.
  Phase phase_ = Phase::idle;
  int round_no_ = 0;
  std::array<rulewright::Cards, 4> dealt_;  // the whole hands, in dealing order
  int deal_steps_ = 0;
  rulewright::Cards bottom_;
  std::vector<rulewright::PlayerRecord> records_;
  std::optional<int> host_;
  std::optional<std::string> called_suit_;
  rulewright::TrumpSuit trump_suit_;
  bool is_baguo_ = false;
  std::optional<int> burier_;
  bool burial_after_anti_call_ = false;
  int anti_round_ = 0;
  bool anti_called_this_round_ = false;
  std::vector<std::pair<int, std::vector<std::string>>> anti_queue_;
  std::size_t anti_index_ = 0;
  std::optional<int> asked_anti_seat_;
  std::optional<std::string> anti_called_trump_;
  std::optional<int> last_anti_caller_;
  std::vector<int> defense_;
  std::vector<int> attack_;
  bool is_1v3_ = false;
  bool partner_revealed_ = false;
  rulewright::Trick trick_;
  int leader_ = 0;
  int current_ = 0;
  std::array<int, 4> seat_points_{};
  int attack_points_ = 0;
  int tricks_done_ = 0;
};

// Cards as the server writes them: [["K","♥"], ...]; and the calling-card record.
nlohmann::ordered_json cards_json(const rulewright::Cards& cards);
nlohmann::ordered_json counts_json(const rulewright::CallingCardCounts& counts);
// A list of two-text lists naming cards of two packs; no value for anything else.
std::optional<rulewright::Cards> cards_from_json(const nlohmann::ordered_json& value);

}  // namespace testsupport
