// The events of the two channels as the online table reads them: one record per event name, every
// field checked and typed, every seat already a local player number (0 the user, 1 right, 2 top,
// 3 left). A record exists only for a payload that passed every check; nothing here holds JSON.
#pragma once

#include <tarnwick/online/seat_numbers.h>
#include <tarnwick/online/trump_name.h>

#include <rulewright/rules/card.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tarnwick::online {

// The number of calling cards held per entry of suit_and_jokers ("♠", "♥", "♣", "♦", "BJ", "RJ"),
// each 0 to 2; an entry the server left out has no value.
using CallingCounts = std::array<std::optional<int>, 6>;

// A play of the current trick: who played it and the cards.
struct TrickPlay {
  PlayerNo player_no{0};
  rulewright::Cards cards;
  bool operator==(const TrickPlay&) const = default;
};

// ---- presence channel ----

struct TableInvite {
  std::string table_id;
  std::string host_name;               // "Host" when absent or empty
  std::optional<std::string> host_id;  // a number or a plain token, as text
  bool host_id_is_number = false;      // sent back to the server as the number it was
  bool operator==(const TableInvite&) const = default;
};

struct InviteDeclined {
  std::optional<std::string> user_nickname;
  bool operator==(const InviteDeclined&) const = default;
};

struct JoinRequest {
  std::string request_id;
  std::string requester_nickname;  // "Requester" when absent or empty
  bool operator==(const JoinRequest&) const = default;
};

struct JoinRequestResult {
  bool approved_decision = false;  // "approve"; false: "reject"
  std::optional<std::string> host_nickname;
  std::optional<std::string> table_id;  // read on "approve" only
  bool seat_ready = false;              // "status" "approved": the seat can be taken now
  bool operator==(const JoinRequestResult&) const = default;
};

struct JoinRequestReady {
  std::string table_id;
  bool operator==(const JoinRequestReady&) const = default;
};

// "card.dealt": the hand as dealt so far.
struct CardDealt {
  rulewright::Cards hand;
  CallingCounts calling_card_counts;
  bool operator==(const CardDealt&) const = default;
};

// "deal.finished" on the presence channel: the user's final hand of the deal.
struct HandDealt {
  rulewright::Cards hand;
  bool operator==(const HandDealt&) const = default;
};

// "card.bottom" on the presence channel: the user is the host and holds the bottom.
struct BottomTaken {
  rulewright::Cards hand;
  bool is_baguo = false;
  CallingCounts calling_card_counts;
  bool operator==(const BottomTaken&) const = default;
};

// "bottom.timeout": the server buried for the user.
struct BottomTimedOut {
  rulewright::Cards hand;
  bool operator==(const BottomTimedOut&) const = default;
};

// "anti_call.calling": the user may anti-call with these.
struct AntiCallOffer {
  std::vector<TrumpName> anti_suits;
  bool operator==(const AntiCallOffer&) const = default;
};

// "anti_call.called" on the presence channel: the user's anti-call stands.
struct AntiCallAccepted {
  rulewright::Cards hand;
  CallingCounts calling_card_counts;
  TrumpName anti_called_trump;
  std::vector<TrumpName> anti_suits;
  bool operator==(const AntiCallAccepted&) const = default;
};

// "card.play": the user's turn.
struct PlayTurn {
  std::array<rulewright::Cards, 4> saved_hands;  // by local player number
  std::vector<TrickPlay> trick;                  // empty when the user leads
  bool operator==(const PlayTurn&) const = default;
};

// "round.result": the user's own result.
struct RoundResult {
  bool is_winner = false;
  bool is_1v3 = false;
  std::optional<std::int64_t> total_attack_score;
  int num_user = 1;
  bool operator==(const RoundResult&) const = default;
};

using PresenceRecord =
    std::variant<TableInvite, InviteDeclined, JoinRequest, JoinRequestResult, JoinRequestReady,
                 CardDealt, HandDealt, BottomTaken, BottomTimedOut, AntiCallOffer, AntiCallAccepted,
                 PlayTurn, RoundResult>;

// ---- table channel ----

struct GameCrashed {
  bool operator==(const GameCrashed&) const = default;
};

struct ChatLine {
  std::optional<std::string> sender_name;
  std::string message;
  bool operator==(const ChatLine&) const = default;
};

struct RoundStarted {  // "table.started"
  bool operator==(const RoundStarted&) const = default;
};

struct TableNotReady {
  bool operator==(const TableNotReady&) const = default;
};

enum class EndReason { no_call, baguo, invalid_play, other };

struct RoundEnded {
  EndReason reason = EndReason::other;
  rulewright::Cards bottom_cards;  // with reason baguo only; may be empty
  bool operator==(const RoundEnded&) const = default;
};

struct DealStarted {
  bool operator==(const DealStarted&) const = default;
};

// "card.called" and "card.assigned".
struct CardCalled {
  bool assigned = false;  // "card.assigned": the server chose the caller
  TrumpName called_suit;
  PlayerNo host_player{0};
  std::optional<std::string> nickname;
  bool operator==(const CardCalled&) const = default;
};

// "deal.finished" on the table channel: the bottom goes to the host.
struct DealFinished {
  PlayerNo host_player{0};
  bool operator==(const DealFinished&) const = default;
};

// "card.bottom" on the table channel: the host has put the bottom down.
struct BottomPutDown {
  PlayerNo host_player{0};
  bool operator==(const BottomPutDown&) const = default;
};

// "anti_call.called" on the table channel: a player has anti-called.
struct AntiCalled {
  PlayerNo player_no{0};
  TrumpName anti_called_trump;
  std::optional<std::string> nickname;
  bool operator==(const AntiCalled&) const = default;
};

struct AntiCallWaiting {
  bool operator==(const AntiCallWaiting&) const = default;
};

struct AntiCallNone {
  bool operator==(const AntiCallNone&) const = default;
};

struct CalledCardReveal {
  TrumpName called_suit;
  TrumpName trump_suit;
  PlayerNo host_player{0};
  bool operator==(const CalledCardReveal&) const = default;
};

struct TrickStarted {
  bool operator==(const TrickStarted&) const = default;
};

struct CardPlayed {
  PlayerNo player_no{0};
  bool leads = false;  // the player is the trick's leader
  rulewright::Cards played_cards;
  bool operator==(const CardPlayed&) const = default;
};

struct PartnerRevealed {
  std::optional<PlayerNo> partner;  // may be absent when the host plays alone
  bool is_1v3 = false;
  std::optional<PlayerNo> host_player;  // read only when is_1v3
  bool operator==(const PartnerRevealed&) const = default;
};

struct ScoreTotal {
  std::optional<std::int64_t> total_attack_score;
  bool operator==(const ScoreTotal&) const = default;
};

struct ScoreUpdate {
  std::array<std::int64_t, 4> scores{};  // by local player number
  bool operator==(const ScoreUpdate&) const = default;
};

struct ShowBottom {
  rulewright::Cards bottom_cards;
  bool operator==(const ShowBottom&) const = default;
};

struct RoundWinner {
  bool host_wins = false;
  bool operator==(const RoundWinner&) const = default;
};

// One seat of the table as the server lists it.
struct SeatRecord {
  std::optional<std::string> user_id;  // none: an empty seat
  std::optional<std::string> nickname;
  std::optional<std::string> avatar;  // a file name or an http(s) address
  std::optional<int> title_level;
  bool operator==(const SeatRecord&) const = default;
};

// "table_state": the seats the server lists, by server seat number (not every seat need be
// listed).
struct TableState {
  std::array<std::optional<SeatRecord>, 4> seats;
  bool operator==(const TableState&) const = default;
};

enum class SeatAction { joined, left };

struct SeatUpdate {
  SeatAction action = SeatAction::joined;
  PlayerNo player_no{0};
  std::optional<std::string> nickname;
  std::optional<std::string> avatar;  // "joined" only
  std::optional<int> title_level;     // "joined" only
  std::optional<PlayerNo> new_host;   // "left" only: the table's new manager
  bool operator==(const SeatUpdate&) const = default;
};

struct TableStart {
  bool operator==(const TableStart&) const = default;
};

struct TableDissolved {
  bool operator==(const TableDissolved&) const = default;
};

struct GameStateFrame {
  bool operator==(const GameStateFrame&) const = default;
};

using TableRecord =
    std::variant<GameCrashed, ChatLine, RoundStarted, TableNotReady, RoundEnded, DealStarted,
                 CardCalled, DealFinished, BottomPutDown, AntiCalled, AntiCallWaiting, AntiCallNone,
                 CalledCardReveal, TrickStarted, CardPlayed, PartnerRevealed, ScoreTotal,
                 ScoreUpdate, ShowBottom, RoundWinner, TableState, SeatUpdate, TableStart,
                 TableDissolved, GameStateFrame>;

}  // namespace tarnwick::online
