/*
 * Supplies start values for seats, records and the round, plus clamping and look-ups for the table
 * screens. One field table drives both directions of the player's records, so writing and reading
 * share their keys. The anti-call list is a small vector searched by seat, which keeps the asking
 * order. Nothing here locks: the mutex of the shared RoundState is the caller's to hold.
 */
#include <tarnwick/shell/round_state.h>
#include <tarnwick/shell/table_state.h>

#include <tarnjson/whole_number.h>
#include <tarnlog/logger.h>
#include <tarnwick/shell/settings.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace tarnwick::shell {

// The keys are the seat numbers as text, "0" to "3"; seat 2 starts as "Player_2" with the third
// default avatar and no user. The default avatar list needs at least four entries.
SeatTable table_seats_default() {
  nlohmann::ordered_json seats = nlohmann::ordered_json::object();
  for (int n = 0; n < 4; ++n) {
    nlohmann::ordered_json seat = nlohmann::ordered_json::object();
    seat["user_id"] = nullptr;
    seat["nickname"] = "Player_" + std::to_string(n);
    seat["avatar"] = avatar_files_default()[static_cast<std::size_t>(n)];
    seat["title_level"] = nullptr;
    seats[std::to_string(n)] = std::move(seat);
  }
  return seats;
}

namespace {

struct Field {
  const char* key;
  int PlayerRecords::*member;
};

// The order here becomes the key order of the written record. A field added to PlayerRecords is
// neither written nor read until it has a row here.
constexpr std::array<Field, 8> kFields = {{
    {"current_level", &PlayerRecords::current_level},
    {"current_exp", &PlayerRecords::current_exp},
    {"next_level_exp", &PlayerRecords::next_level_exp},
    {"current_title_level", &PlayerRecords::current_title_level},
    {"total_winning_rounds", &PlayerRecords::total_winning_rounds},
    {"total_losing_rounds", &PlayerRecords::total_losing_rounds},
    {"best_winning_score", &PlayerRecords::best_winning_score},
    {"worst_losing_score", &PlayerRecords::worst_losing_score},
}};

}  // namespace

nlohmann::ordered_json to_record(const PlayerRecords& records) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& f : kFields) out[f.key] = records.*f.member;
  return out;
}

std::optional<PlayerRecords> records_from_profile(const nlohmann::json& profile) {
  if (!profile.is_object() || profile.empty()) return std::nullopt;
  // Starts from the defaults, not from the records in use: {"current_level": 7} gives level 7 and
  // puts next_level_exp at 150.
  PlayerRecords records;
  for (const auto& f : kFields) {
    const auto it = profile.find(f.key);
    if (it == profile.end()) continue;
    if (const auto v = tarnjson::whole_number_in(*it, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max())) {
      // The range asked for above makes this cast lossless.
      records.*f.member = static_cast<int>(*v);
    } else {
      TARN_LOG_WARN("Profile field '{}' is not a whole number in range; keeping the default.",
                    f.key);
    }
  }
  return records;
}

std::size_t clamp_index(long long index, std::size_t size) {
  // Size 0 is answered first because size - 1 would wrap. With size 5, index 7 gives 4 and -3
  // gives 0.
  if (size == 0 || index <= 0) return 0;
  const auto last = static_cast<long long>(size - 1);
  return static_cast<std::size_t>(index > last ? last : index);
}

std::string_view suit_icon(std::optional<std::string_view> suit) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> icons = {{
      {"♠", "spade.png"},
      {"♥", "heart.png"},
      {"♣", "club.png"},
      {"♦", "diamond.png"},
      {"BJ", "BJ2.png"},
      {"RJ", "RJ2.png"},
  }};
  if (suit)
    for (const auto& [code, file] : icons)
      if (code == *suit) return file;
  // An unknown code ends here too, like no suit.
  return "empty.png";
}

int suit_index(std::string_view suit) {
  const int i = rulewright::suit_index_of(suit);
  // Shifts the zero-based index by one to free 0 for unknown: "♥" is found at 1 and gives 2.
  return i < 0 ? 0 : i + 1;
}

const std::array<std::string_view, 6>& suit_and_jokers() {
  static const std::array<std::string_view, 6> order = {
      rulewright::SUITS[0], rulewright::SUITS[1],  rulewright::SUITS[2],
      rulewright::SUITS[3], rulewright::JOKERS[0], rulewright::JOKERS[1]};
  return order;
}

// The pointer goes into the vector: adding or erasing a seat can invalidate it.
std::vector<std::string>* AntiPlayerAbleList::find(int player) {
  for (auto& [seat, suits] : entries_)
    if (seat == player) return &suits;
  return nullptr;
}

const std::vector<std::string>* AntiPlayerAbleList::find(int player) const {
  for (const auto& [seat, suits] : entries_)
    if (seat == player) return &suits;
  return nullptr;
}

void AntiPlayerAbleList::set(int player, std::vector<std::string> suits) {
  if (auto* list = find(player)) {
    *list = std::move(suits);
  } else {
    entries_.emplace_back(player, std::move(suits));
  }
}

void AntiPlayerAbleList::erase(int player) {
  std::erase_if(entries_, [player](const Entry& e) { return e.first == player; });
}

void AntiPlayerAbleList::remove_suit(int player, std::string_view suit) {
  if (auto* list = find(player)) std::erase(*list, std::string(suit));
}

void clear_round_state(RoundState& round) {
  // Built from defaults, so a field added to RoundState is reset unless it is carried over below;
  // saved_hands, for one, becomes empty and the next round is a new deal.
  RoundState fresh;
  fresh.defense_team = std::move(round.defense_team);
  fresh.attack_team = std::move(round.attack_team);
  fresh.non_trump_suits = std::move(round.non_trump_suits);
  fresh.is_auto_play = round.is_auto_play;
  fresh.human_player = std::move(round.human_player);
  fresh.trump_suit = std::move(round.trump_suit);
  fresh.trump_rank = std::move(round.trump_rank);
  fresh.is_showing_bottom = round.is_showing_bottom;
  fresh.current_player = round.current_player;
  // The members moved out of `round` get their values back here, together with the resets.
  round = std::move(fresh);
}

}  // namespace tarnwick::shell
