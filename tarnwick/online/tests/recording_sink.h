// Test doubles of what the online table drives: a table that writes down every call it is given
// as one line ("set_hand 7♠ A♥"), commands written down the same way, and texts that name their
// keys. Every seat and card list the table is given is checked on the way in.
#pragma once

#include <tarnwick/online/online_table_sink.h>

#include <rulewright/rules/card.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::online::testing {

// A joker is written as its rank alone, any other card as rank then suit, so the seven of spades
// becomes "7♠".
inline std::string card_text(rulewright::Card c) {
  return c.is_joker() ? std::string(c.rank()) : std::string(c.rank()) + std::string(c.suit());
}

// Each card brings its own leading space, so the result can follow a call's name directly and an
// empty list adds nothing.
inline std::string cards_text(const rulewright::Cards& cards) {
  std::string out;
  // Appended piece by piece: g++ -O3 takes `"text" + std::string` for an overlapping copy.
  for (const rulewright::Card c : cards) out.append(" ").append(card_text(c));
  return out;
}

// A missing count is written "-" to keep it apart from zero: 3, none and 0 in a row give " 3 - 0".
inline std::string counts_text(const CallingCounts& counts) {
  std::string out;
  for (const auto& c : counts) out.append(" ").append(c ? std::to_string(*c) : std::string("-"));
  return out;
}

// Each override builds one line and hands it to add(), so the order of calls across different
// methods is kept. A bad argument sets the broken flag, but the line is still recorded and nothing
// is thrown, so a test has to look at the flag as well as the lines.
class RecordingSink : public OnlineTableSink {
 public:
  std::vector<std::string> calls;
  // Set when a call broke what the table may be given (a seat beyond 0 to 3, too many cards).
  bool broken = false;
  // Per seat, whether its last update named a person's seat; none: not updated.
  std::array<std::optional<bool>, 4> person_at;

  void set_seat(PlayerNo p, const SeatView& s) override {
    // The range is tested first because a seat outside 0 to 3 would index past the four entries.
    // Such a call is still recorded below, where seat() sets the flag. The person mark appears in
    // no line, only here.
    if (p.number() >= 0 && p.number() < 4) person_at[p.index()] = s.person;
    add("set_seat " + seat(p) + " " + s.nickname.value_or("-") + " " + s.avatar.value_or("-") +
        " " + (s.title_level ? std::to_string(*s.title_level) : "-"));
  }
  void set_seat_label(PlayerNo p, const std::string& text) override {
    add("set_seat_label " + seat(p) + " " + text);
  }
  void show_play(PlayerNo p, const rulewright::Cards& cards) override {
    add("show_play " + seat(p) + held(cards, 33));
  }
  void show_call_card(PlayerNo p, rulewright::Card card, CallCardShow how) override {
    // The enum's value picks the word, so this list has to follow the order of CallCardShow's
    // values and cover each one. The name tables below depend on their enums in the same way.
    static const char* const names[] = {"face_down", "face_up", "pair"};
    add("show_call_card " + seat(p) + " " + card_text(card) + " " + names[static_cast<int>(how)]);
  }
  void clear_tricks() override { add("clear_tricks"); }
  void clear_tricks_later() override { add("clear_tricks_later"); }
  void clear_round() override { add("clear_round"); }
  void set_hand(const rulewright::Cards& hand) override { add("set_hand" + held(hand, 33)); }
  void set_bottom(BottomShow show, const rulewright::Cards& cards) override {
    static const char* const names[] = {"none", "card_back", "face_up"};
    // At most 8 cards pass here, against 33 for a hand or a play. A ninth sets the flag yet is
    // still written out.
    add(std::string("set_bottom ") + names[static_cast<int>(show)] + held(cards, 8));
  }
  void move_bottom(PlayerNo p, BottomFlight flight) override {
    static const char* const names[] = {"deal_card", "pick_up", "put_down", "deal_pick_up"};
    add("move_bottom " + seat(p) + " " + names[static_cast<int>(flight)]);
  }
  void set_trump(const std::optional<TrumpName>& called,
                 const std::optional<TrumpName>& trump) override {
    // "-" holds the place of an absent name, so hearts called with no trump yet gives "set_trump ♥
    // -".
    add("set_trump " + text_of(called).value_or("-") + " " + text_of(trump).value_or("-"));
  }
  void set_attack_score(std::optional<std::int64_t> score) override {
    add("set_attack_score " + (score ? std::to_string(*score) : std::string("-")));
  }
  void set_message(const std::string& text) override { add("set_message " + text); }
  void set_control(Control control, bool enabled) override {
    static const char* const names[] = {"start", "leave", "reselect"};
    add(std::string("set_control ") + names[static_cast<int>(control)] +
        (enabled ? " on" : " off"));
  }
  void set_calling_buttons(const std::array<std::optional<bool>, 6>& enabled) override {
    std::string out = "set_calling_buttons";
    // The outer test asks whether the button has a value, the inner one what it is: true, false
    // and none give " on off -".
    for (const auto& e : enabled) out += e ? (*e ? " on" : " off") : " -";
    add(out);
  }
  void play_sound(Sound sound) override {
    static const char* const names[] = {"call",      "anti_call", "deal_start", "deal_stop",
                                        "play_card", "flush",     "tractor"};
    add(std::string("play_sound ") + names[static_cast<int>(sound)]);
  }
  void open_turn(const TurnOpening& turn) override {
    add(std::string("open_turn ") + (turn.kind == TurnKind::play ? "play " : "burial ") +
        std::to_string(turn.time_limit_seconds));
  }
  void close_turn(TurnKind kind) override {
    add(std::string("close_turn ") + (kind == TurnKind::play ? "play" : "burial"));
  }
  void show_results(const RoundOutcome& o) override {
    add(std::string("show_results ") + (o.is_in_winning_team ? "won " : "lost ") +
        (o.is_1v3 ? "1v3 " : "2v2 ") + (o.total_score ? std::to_string(*o.total_score) : "-") +
        " " + std::to_string(o.num_user));
    // The user count must be 1 to 4, and a score, when given, must not be negative; a missing
    // score passes.
    if (o.num_user < 1 || o.num_user > 4 || (o.total_score && *o.total_score < 0)) broken = true;
  }
  void show_invitation(const TableInvite& i) override {
    add("show_invitation " + i.table_id + " " + i.host_name + " " + i.host_id.value_or("-"));
  }
  void show_join_request(const JoinRequest& r) override {
    add("show_join_request " + r.request_id + " " + r.requester_nickname);
  }
  void enter_table(const std::string& table_id) override { add("enter_table " + table_id); }
  void leave_dissolved_table(const std::string& message) override {
    add("leave_dissolved_table " + message);
  }

  // Only the lines go; the broken flag and person_at stay, so an earlier breach still shows at the
  // end of a test.
  void clear() { calls.clear(); }

 private:
  void add(std::string line) { calls.push_back(std::move(line)); }
  std::string seat(PlayerNo p) {
    if (p.number() < 0 || p.number() > 3) broken = true;
    return std::to_string(p.number());
  }
  std::string held(const rulewright::Cards& cards, std::size_t most) {
    if (cards.size() > most) broken = true;
    return cards_text(cards);
  }
};

// Commands are kept in their own list, so their order relative to the table's calls is not
// recorded. The reachable_ switch changes only what reachable() answers: a command given while it
// is false is still written down.
class RecordingCommands : public TableCommands {
 public:
  std::vector<std::string> sent;
  bool reachable_ = true;

  bool reachable() const override { return reachable_; }
  void call_card(const TrumpName& suit, ServerSeat seat_no) override {
    sent.push_back("call_card " + suit.str() + " " + std::to_string(seat_no.number()));
  }
  void anti_call(const TrumpName& trump) override { sent.push_back("anti_call " + trump.str()); }
  void play_cards(const rulewright::Cards& cards) override {
    sent.push_back("play_cards" + cards_text(cards));
  }
  void put_down_bottom(bool is_baguo, const rulewright::Cards& bottom,
                       const CallingCounts& counts) override {
    // The bar marks where the cards end and the counts begin, as both are runs of space-led words
    // of varying length.
    sent.push_back(std::string("put_down_bottom ") + (is_baguo ? "baguo" : "plain") +
                   cards_text(bottom) + " |" + counts_text(counts));
  }
  void stop_game() override { sent.push_back("stop_game"); }
};

// Language texts that name themselves: text("baguo_message") is "[baguo_message]".
class NamedTexts : public OnlineTexts {
 public:
  bool chinese_ = false;
  bool chinese() const override { return chinese_; }
  std::string text(const std::string& key) const override { return "[" + key + "]"; }
  std::string suit_name(const std::string& suit) const override { return "<" + suit + ">"; }
};

}  // namespace tarnwick::online::testing
