/*
 * Turns a round's state into a JSON record and back. build_game_state writes the fields as they
 * stand, while read_saved_game accepts a record only after checking every field and the cards as a
 * whole. Its small helpers each check one kind of value and throw Refused with the field's name;
 * read_saved_game alone catches that and turns it into an empty result with a reason.
 * restore_saved_game then copies a record that was read into a round. A change to a field has to
 * be made in the writer, the reader and the restorer together.
 */
#include <tarnwick/game/game_snapshot.h>
#include <tarnwick/game/snapshot_checks.h>

#include <rulewright/rules/deck.h>
#include <rulewright/rules/errors.h>

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace tarnwick::game {

using rulewright::Card;
using rulewright::Cards;
using rulewright::Trick;

namespace {

// Card pairs as the file keeps them: [rank, suit].
Snapshot card_list(const Cards& cards) {
  // Starting from an explicit array writes no cards as an empty list. A default value would be
  // null, which the reader refuses as not a list.
  Snapshot out = Snapshot::array();
  for (Card c : cards) out.push_back(Snapshot::array({c.rank(), c.suit()}));
  return out;
}

// A trick is a list of plays, each [seat, cards], with the cards as [rank, suit] pairs. The order
// of plays is kept.
Snapshot trick_list(const std::vector<Trick>& tricks) {
  Snapshot out = Snapshot::array();
  for (const Trick& trick : tricks) {
    Snapshot plays = Snapshot::array();
    for (const auto& [seat, cards] : trick)
      plays.push_back(Snapshot::array({seat, card_list(cards)}));
    out.push_back(std::move(plays));
  }
  return out;
}

// No value becomes null. On reading, only anti_called_trump may be null, so a round with no called
// suit, host, trump or trick winner can be written but is refused when read.
template <class T>
Snapshot optional_value(const std::optional<T>& value) {
  return value ? Snapshot(*value) : Snapshot(nullptr);
}

// The reading of a saved record: each step throws Refused with the reason.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The reference points into the record, which must outlive its use. Keys that read does not ask
// for are ignored at the top level.
const Snapshot& member(const Snapshot& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end()) throw Refused(std::string("missing \"") + key + "\"");
  return *it;
}

// The type is tested before the conversion, so 0, 1 or "true" is refused rather than converted.
bool boolean(const Snapshot& value, const char* what) {
  if (!value.is_boolean()) throw Refused(std::string(what) + " is not true or false");
  return value.get<bool>();
}

std::string text(const Snapshot& value, const char* what) {
  if (!value.is_string()) throw Refused(std::string(what) + " is not a text");
  return value.get<std::string>();
}

// Accepts whole numbers from low to high, both included; 2.0 is stored as a floating-point value
// and is refused. The bound high must not be negative, because it is cast to unsigned below.
long long number(const Snapshot& value, const char* what, long long low, long long high) {
  if (!value.is_number_integer()) throw Refused(std::string(what) + " is not a whole number");
  // Large unsigned values are tested before the conversion to signed: 18446744073709551615 would
  // otherwise turn into -1 and be judged as that.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
    throw Refused(std::string(what) + " is out of range");
  const auto n = value.get<long long>();
  if (n < low || n > high) throw Refused(std::string(what) + " is out of range");
  return n;
}

int seat(const Snapshot& value, const char* what) {
  return static_cast<int>(number(value, what, 0, 3));
}

// The length is checked before any element is read. The limit is an upper bound only, so callers
// that need an exact length test it themselves.
const Snapshot& list(const Snapshot& value, const char* what, std::size_t max_size) {
  if (!value.is_array()) throw Refused(std::string(what) + " is not a list");
  if (value.size() > max_size) throw Refused(std::string(what) + " is too long");
  return value;
}

// Checks the shape of each pair first, then lets freeze_cards decide whether rank and suit name a
// card. No list can hold more than the 108 cards in play.
Cards cards(const Snapshot& value, const char* what) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Snapshot& card : list(value, what, 108)) {
    if (!card.is_array() || card.size() != 2 || !card[0].is_string() || !card[1].is_string())
      throw Refused(std::string(what) + " holds a card that is not two texts");
    pairs.emplace_back(card[0].get<std::string>(), card[1].get<std::string>());
  }
  try {
    // An InvalidCard is rethrown as Refused, since read_saved_game catches nothing else and the
    // load would otherwise end in an exception.
    return rulewright::freeze_cards(pairs);
  } catch (const rulewright::InvalidCard& e) {
    throw Refused(std::string(what) + ": " + e.what());
  }
}

// Reads up to four different seats and keeps their order. An empty list is accepted here; where
// that is not allowed, the caller refuses it.
std::vector<int> seats(const Snapshot& value, const char* what) {
  std::vector<int> out;
  for (const Snapshot& s : list(value, what, 4)) {
    const int n = seat(s, what);
    if (std::find(out.begin(), out.end(), n) != out.end())
      throw Refused(std::string(what) + " names a seat twice");
    out.push_back(n);
  }
  return out;
}

bool is_suit(const std::string& s) { return rulewright::suit_index_of(s) >= 0; }
bool is_joker_key(const std::string& s) { return s == "BJ" || s == "RJ"; }

// Fills the result field by field and returns it only when all checks have passed, so a partly
// read game never gets out. Single fields come first, then the teams, the cards and the round's
// shape, each relying on the ones before.
SavedGame read(const Snapshot& record) {
  if (!record.is_object()) throw Refused("not a record");
  SavedGame g;
  g.game_state_id = text(member(record, "game_state_id"), "game_state_id");
  g.is_called = boolean(member(record, "is_called"), "is_called");
  // Only a round with a standing call can be loaded, which is why the called suit and the host are
  // required below.
  if (!g.is_called) throw Refused("no suit was called");
  g.called_suit = text(member(record, "called_suit"), "called_suit");
  if (!is_suit(g.called_suit)) throw Refused("called_suit is not a suit");
  g.host_player = seat(member(record, "host_player"), "host_player");
  g.is_anti_called = boolean(member(record, "is_anti_called"), "is_anti_called");
  const Snapshot& anti = member(record, "anti_called_trump");
  if (!anti.is_null()) {
    g.anti_called_trump = text(anti, "anti_called_trump");
    if (!is_suit(*g.anti_called_trump) && !is_joker_key(*g.anti_called_trump))
      throw Refused("anti_called_trump is not a suit or joker");
  }
  g.bottom_cards = cards(member(record, "bottom_cards"), "bottom_cards");
  // The card reader allows up to 108 cards, so the exact size of the bottom is enforced here.
  if (g.bottom_cards.size() != 8) throw Refused("the bottom does not hold 8 cards");
  g.trump_rank = text(member(record, "trump_rank"), "trump_rank");
  if (rulewright::rank_index_of(g.trump_rank) < 0) throw Refused("trump_rank is not a rank");
  g.trump_suit = text(member(record, "trump_suit"), "trump_suit");
  if (!is_suit(g.trump_suit) && !is_joker_key(g.trump_suit))
    throw Refused("trump_suit is not a suit or joker");

  const Snapshot& scores = list(member(record, "saved_scores"), "saved_scores", 4);
  // The list check has stopped more than four scores; this one stops fewer, before the loop reads
  // four entries.
  if (scores.size() != 4) throw Refused("saved_scores does not hold four scores");
  for (std::size_t i = 0; i < 4; ++i)
    g.saved_scores[i] = static_cast<int>(number(scores[i], "saved_scores", 0, 200));

  const Snapshot& hands = list(member(record, "saved_hands"), "saved_hands", 4);
  if (hands.size() != 4) throw Refused("saved_hands does not hold four hands");
  for (std::size_t i = 0; i < 4; ++i) {
    g.saved_hands[i] = cards(hands[i], "saved_hands");
    if (g.saved_hands[i].empty()) throw Refused("a saved hand is empty");
  }
  const Snapshot& partners = list(member(record, "saved_partners"), "saved_partners", 4);
  if (partners.size() != 4) throw Refused("saved_partners does not hold four lists");
  for (std::size_t i = 0; i < 4; ++i) g.saved_partners[i] = seats(partners[i], "saved_partners");

  const Snapshot& teams = list(member(record, "saved_teams"), "saved_teams", 2);
  if (teams.size() != 2) throw Refused("saved_teams does not hold two teams");
  // Counts how often each seat appears in the two teams. Teams [0, 2] and [1, 3] give 1, 1, 1, 1
  // and pass; [0, 2] and [2, 3] give 1, 0, 2, 1 and are refused.
  std::array<int, 4> covered{};
  for (std::size_t t = 0; t < 2; ++t) {
    g.saved_teams[t] = seats(teams[t], "saved_teams");
    for (int s : g.saved_teams[t]) ++covered[static_cast<std::size_t>(s)];
  }
  if (std::any_of(covered.begin(), covered.end(), [](int n) { return n != 1; }))
    throw Refused("the teams do not cover the four seats once each");
  // The first team is the host's. It may hold the host alone, leaving three seats in the other
  // team.
  if (g.saved_teams[0].empty() || g.saved_teams[0].size() > 2)
    throw Refused("the host's team holds no seat or more than two");
  if (std::find(g.saved_teams[0].begin(), g.saved_teams[0].end(), g.host_player) ==
      g.saved_teams[0].end())
    throw Refused("the host is not in the host's team");

  g.saved_trick_winner = seat(member(record, "saved_trick_winner"), "saved_trick_winner");
  // An empty history is allowed. Each trick needs four plays, so a record cannot stop in the
  // middle of one.
  for (const Snapshot& trick : list(member(record, "trick_history"), "trick_history", 25)) {
    Trick t;
    for (const Snapshot& play : list(trick, "trick_history", 4)) {
      if (!play.is_array() || play.size() != 2)
        throw Refused("a play of trick_history is not a seat and its cards");
      t.emplace_back(seat(play[0], "trick_history"), cards(play[1], "trick_history"));
    }
    if (t.size() != 4) throw Refused("a finished trick does not hold four plays");
    g.trick_history.push_back(std::move(t));
  }
  g.is_partner_revealed = boolean(member(record, "is_partner_revealed"), "is_partner_revealed");
  const Snapshot& voids = member(record, "suit_empty_players");
  // Exactly four members, together with the lookup of each suit below, leaves no room for an
  // unknown suit key.
  if (!voids.is_object() || voids.size() != 4)
    throw Refused("suit_empty_players is not four lists");
  for (std::string_view suit : rulewright::SUITS)
    g.suit_empty_players[suit] =
        seats(member(voids, std::string(suit).c_str()), "suit_empty_players");

  // Two packs: every card twice across the hands, the bottom and the finished tricks.
  std::array<int, rulewright::DISTINCT_CARDS> copies{};
  std::size_t total = 0;
  // Adds a card list to both the count per card and the total, so hands, bottom and tricks are
  // measured in the same way.
  auto count = [&](const Cards& cs) {
    for (Card c : cs) ++copies[c.ordinal()];
    total += cs.size();
  };
  for (const Cards& hand : g.saved_hands) count(hand);
  count(g.bottom_cards);
  for (const Trick& t : g.trick_history)
    for (const auto& play : t) count(play.second);
  // The total alone would pass a pack with three of one card and one of another; the count per
  // card refuses it.
  if (total != 108 || std::any_of(copies.begin(), copies.end(), [](int n) { return n != 2; }))
    throw Refused("the cards are not the 108 cards of two packs");
  // Comes last, so the shape test works on fields whose types, ranges and cards are already
  // checked.
  if (auto problem = round_shape_problem(g)) throw Refused(*problem);
  return g;
}

}  // namespace

std::string game_state_id(const std::string& nickname, std::int64_t unix_seconds) {
  return "Tarn5-" + nickname + "-" + std::to_string(unix_seconds);
}

// Checks nothing: a round in any state gets a record, and whether it can be loaded is decided by
// read_saved_game.
Snapshot build_game_state(const shell::RoundState& round, const std::string& nickname,
                          std::int64_t unix_seconds) {
  Snapshot s = Snapshot::object();
  s["game_state_id"] = game_state_id(nickname, unix_seconds);
  s["is_called"] = round.is_called;
  s["called_suit"] = optional_value(round.called_suit);
  s["host_player"] = optional_value(round.host_player);
  s["is_anti_called"] = round.is_anti_called;
  s["anti_called_trump"] = optional_value(round.anti_called_trump);
  s["bottom_cards"] = card_list(round.bottom_cards);
  s["trump_rank"] = round.trump_rank;
  s["trump_suit"] = optional_value(round.trump_suit);
  s["saved_scores"] = round.saved_scores;
  // Without saved hands an empty list is written, which the reader refuses because it needs four
  // hands.
  Snapshot hands = Snapshot::array();
  if (round.saved_hands)
    for (const Cards& hand : *round.saved_hands) hands.push_back(card_list(hand));
  s["saved_hands"] = std::move(hands);
  s["saved_partners"] = round.saved_partners;
  s["saved_teams"] = round.saved_teams;
  s["saved_trick_winner"] = optional_value(round.saved_trick_winner);
  s["trick_history"] = trick_list(round.trick_history);
  s["is_partner_revealed"] = round.is_partner_revealed;
  Snapshot voids = Snapshot::object();
  // The lists are stored under suit names rather than by position, and the reader looks them up by
  // the same names.
  for (std::size_t i = 0; i < rulewright::SUITS.size(); ++i)
    voids[std::string(rulewright::SUITS[i])] = round.suit_empty_players.at(i);
  s["suit_empty_players"] = std::move(voids);
  return s;
}

// The reason is written only on a refusal and stays untouched on success, so a caller that tests
// the text must pass in an empty string. A null pointer just drops the reason.
std::optional<SavedGame> read_saved_game(const Snapshot& record, std::string* problem) {
  try {
    return read(record);
  } catch (const Refused& e) {
    if (problem != nullptr) *problem = e.what();
    return std::nullopt;
  }
}

// The attack score is not part of the record and comes from the caller. The saved id is not
// carried over, since build_game_state makes a new one. Round fields that are not assigned here,
// such as the anti-call window, keep their old values.
void restore_saved_game(shell::RoundState& round, const SavedGame& saved, int total_attack_score) {
  round.total_attack_score = total_attack_score;
  round.is_called = saved.is_called;
  round.called_suit = saved.called_suit;
  round.host_player = saved.host_player;
  round.is_anti_called = saved.is_anti_called;
  round.anti_called_trump = saved.anti_called_trump;
  round.bottom_cards = saved.bottom_cards;
  round.trump_rank = saved.trump_rank;
  round.trump_suit = saved.trump_suit;
  round.saved_scores = saved.saved_scores;
  round.saved_hands = saved.saved_hands;
  round.saved_partners = saved.saved_partners;
  round.saved_teams = saved.saved_teams;
  round.saved_trick_winner = saved.saved_trick_winner;
  round.trick_history = saved.trick_history;
  round.is_partner_revealed = saved.is_partner_revealed;
  round.suit_empty_players = saved.suit_empty_players;
}

}  // namespace tarnwick::game
