// The state of the single-player round, of the joined online table and of the player's records,
// with their values at start-up, and the look-up tables of suits and card images the table uses.
#pragma once

#include <rulewright/bot/player_record.h>
#include <rulewright/rules/card.h>
#include <rulewright/rules/trick.h>
#include <tarnwick/shell/gameplay_constants.h>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::game {
class HumanPlayer;
}

namespace tarnwick::shell {

// The seats that may still anti-call, each with the suits and jokers it may anti-call with, in
// the order the seats are asked.
class AntiPlayerAbleList {
 public:
  using Entry = std::pair<int, std::vector<std::string>>;

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const std::vector<Entry>& entries() const { return entries_; }
  // The seat's list; null when the seat has no entry.
  std::vector<std::string>* find(int player);
  const std::vector<std::string>* find(int player) const;
  // A new seat goes last; a seat already there keeps its place and takes the new list.
  void set(int player, std::vector<std::string> suits);
  void erase(int player);
  // Takes `suit` out of the seat's list (the entry stays, even when it is then empty).
  void remove_suit(int player, std::string_view suit);

  bool operator==(const AntiPlayerAbleList&) const = default;

 private:
  std::vector<Entry> entries_;
};

// The single-player round's globals and the table attributes that the round's thread and the
// GUI thread share; one object behind one mutex (AppState::round), so that a change of several
// of them, a call claimed or an anti-call window closed, is one step for both threads.
// clear_round_state() puts back every value a new round starts from.
struct RoundState {
  bool is_game_over = false;
  std::vector<rulewright::Trick> trick_history;
  std::optional<std::string> called_suit;
  bool is_anti_called = false;
  std::optional<int> last_anti_called_player;
  std::optional<std::string> anti_called_trump;  // a suit symbol, "BJ" or "RJ"
  int anti_called_trump_value = 0;
  AntiPlayerAbleList anti_player_able_list;
  bool is_partner_revealed = false;
  std::array<int, 4> saved_scores{};
  // None: the next round is a new deal.
  std::optional<std::array<rulewright::Cards, 4>> saved_hands;
  std::array<std::vector<int>, 4> saved_partners;
  std::array<std::vector<int>, 2> saved_teams;  // defence, attack
  std::optional<int> saved_trick_winner;
  // The players known to be void in each plain suit, in SUITS order.
  rulewright::SuitEmptyPlayers suit_empty_players;
  // Kept from one round to the next (not reset).
  std::vector<int> defense_team;
  std::vector<int> attack_team;
  std::vector<std::string> non_trump_suits;
  bool is_auto_play = false;

  // The table's attributes of the round.
  // The human seat of the current round or table.
  std::shared_ptr<game::HumanPlayer> human_player;
  std::optional<int> current_player;
  std::optional<int> host_player;   // the seat that called, 0 to 3
  std::optional<int> host_partner;  // online only
  rulewright::Trick trick_in_progress;
  bool is_called = false;
  std::optional<std::string> trump_suit;  // a suit symbol, "BJ" or "RJ"
  std::string trump_rank{rulewright::LEAD_RANK};
  rulewright::Cards bottom_cards;
  // The bottom area: 0 empty, 1 the bottom face down, 2 its faces.
  int is_showing_bottom = 1;
  double deal_wait_time = DEAL_WAIT_TIME;
  int total_attack_score = 0;
  // The latest single-player snapshot record, and the attacking side's total when it was built.
  std::shared_ptr<const nlohmann::ordered_json> game_state;
  int game_state_total_score = 0;
  // While the user may anti-call: the suits and jokers the calling buttons were enabled for. The
  // first to close it wins: the user's press, or the end of the user's thinking time.
  std::optional<std::vector<std::string>> anti_call_window;
};

// The reset of a new game: every value above back to its start, except the kept ones
// (defense_team, attack_team, non_trump_suits), is_auto_play and the values the next round sets
// (human_player, trump_suit, trump_rank, is_showing_bottom, current_player).
void clear_round_state(RoundState& round);

// The player's eight record fields.
struct PlayerRecords {
  int current_level = 1;
  int current_exp = 0;
  int next_level_exp = 150;
  int current_title_level = 0;
  int total_winning_rounds = 0;
  int total_losing_rounds = 0;
  int best_winning_score = 0;
  int worst_losing_score = 0;
  bool operator==(const PlayerRecords&) const = default;
};

// The record keys in their order, with their defaults.
nlohmann::ordered_json to_record(const PlayerRecords& records);

// A new record from a profile: each key the profile holds as a whole number (120 or 120.0) within
// the range of an int, else its default (any other value is logged and takes the default). No
// value for a missing or empty profile.
std::optional<PlayerRecords> records_from_profile(const nlohmann::json& profile);

// An index from the server or a record into a table of `size` entries, clamped into it (0 for an
// empty table).
std::size_t clamp_index(long long index, std::size_t size);

// Look-up tables of the table screens.
// The icon file (in the cards folder) of a suit or joker; no suit gives "empty.png".
std::string_view suit_icon(std::optional<std::string_view> suit);
// "♠" 1, "♥" 2, "♣" 3, "♦" 4; 0 for anything else.
int suit_index(std::string_view suit);
// SUITS then JOKERS: the position is the index of a calling button.
const std::array<std::string_view, 6>& suit_and_jokers();

}  // namespace tarnwick::shell
