// The table's life (entering, leaving, the join the user asked for), the presence channel's
// records and the user's decisions. The table channel's records are in table_event_handling.cpp.
#include <tarnwick/online/online_table_core.h>

#include <tarnwick/game/round_messages.h>

#include <tarnwick/online/online_turns.h>
#include <tarnwick/online/round_outcome.h>
#include <tarnwick/online/seat_numbers.h>

#include <rulewright/rules/card.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/trump.h>

#include <tarnlog/logger.h>

#include <algorithm>
#include <utility>
#include <variant>

namespace tarnwick::online {

namespace {}  // namespace

// Only references are kept, so the sink, the commands and the texts must outlive the core.
OnlineTableCore::OnlineTableCore(OnlineTableSink& sink, TableCommands& commands,
                                 const OnlineTexts& texts)
    : sink_(sink), commands_(commands), texts_(texts) {}

std::string OnlineTableCore::pick(const char* chinese, const char* english) const {
  return texts_.chinese() ? chinese : english;
}

std::string OnlineTableCore::play_notice() const {
  return pick("如果用时超过一分钟，系统将自动为你出牌。",
              "If taking more than one minute, server will play for you.");
}

std::string OnlineTableCore::suit_name(const std::string& suit) const {
  return texts_.suit_name(suit);
}

// The sorted hand is both stored and shown, so state and screen agree on the order. Of the
// presence records only a turn to play sorts under the trump; the deal and the burial sort without
// one.
void OnlineTableCore::set_hand(rulewright::Cards hand, bool under_trump) {
  const rulewright::TrumpSuit trump =
      under_trump ? trump_suit_of(state_.round.trump_suit) : rulewright::NO_TRUMP_SUIT;
  state_.round.hand = rulewright::sort_cards(hand, trump, rulewright::LEAD_RANK);
  sink_.set_hand(state_.round.hand);
}

// At most one turn is open: the previous one is closed, and the sink told, before the new one
// starts. The rising number tells two turns of the same kind apart. Only a play turn carries a
// time limit and the notice about it.
void OnlineTableCore::open_turn(TurnKind kind, const CallingCounts& counts) {
  close_turn();
  state_.turn = OpenTurn{kind, ++state_.turns_opened, counts};
  TurnOpening opening;
  opening.kind = kind;
  if (kind == TurnKind::play) {
    opening.time_limit_seconds = PLAY_TIME_LIMIT_SECONDS;
    opening.notice = play_notice();
  }
  sink_.open_turn(opening);
}

// Does nothing without an open turn, so callers need not check. The turn is cleared before the
// sink is told, so code reached from there already finds it closed; the kind is copied first
// because the reset destroys it.
void OnlineTableCore::close_turn() {
  if (!state_.turn) return;
  const TurnKind kind = state_.turn->kind;
  state_.turn.reset();
  sink_.close_turn(kind);
}

// The open turn is not among the round's values, so it has to be closed separately.
void OnlineTableCore::reset_round() {
  close_turn();
  state_.round = RoundValues{};
}

// Moves the phase only forward and only within a round, since the two channels race and a report
// may come late. From burial to play is accepted, a burial reported during play is ignored, and
// none or ended stay as they are. The test relies on the order in which the phases are declared.
void OnlineTableCore::advance_to(RoundPhase phase) {
  auto& current = state_.round.phase;
  if (current != RoundPhase::none && current != RoundPhase::ended && current < phase)
    current = phase;
}

void OnlineTableCore::dealing_seen() {
  // The user's cards may come before the table channel's start of the deal.
  auto& phase = state_.round.phase;
  // The counterpart of advance_to, which never leaves none or ended. A round already past the deal
  // is not put back.
  if (phase == RoundPhase::none || phase == RoundPhase::ended) phase = RoundPhase::dealing;
}

// Emptying anti_suits matters as much as the buttons: call_trump accepts an anti-call only for a
// name in that list.
void OnlineTableCore::close_calling() {
  state_.round.anti_suits.clear();
  std::array<std::optional<bool>, 6> buttons;
  buttons.fill(false);
  sink_.set_calling_buttons(buttons);
}

void OnlineTableCore::entered(const std::string& table_id, ServerSeat seat_no, bool is_host) {
  close_turn();
  // The turn count survives the reset, so a turn at the new table does not repeat the number of an
  // earlier one.
  const auto turns = state_.turns_opened;
  state_ = OnlineTableState{};
  state_.turns_opened = turns;
  state_.table_id = table_id;
  // A seat that maps to no player number is stored as none instead of being kept as it came.
  state_.my_seat_no =
      seat_no_to_player_no(seat_no, ServerSeat(0)) ? std::optional(seat_no) : std::nullopt;
  state_.is_table_host = is_host;
}

// The fields are cleared one by one, which leaves turns_opened counting on. Closing the turn first
// lets the screen take it down while the table is still set.
void OnlineTableCore::left() {
  close_turn();
  // The seat goes with the table: nothing of it may be read against the next table's events.
  state_.table_id.reset();
  state_.my_seat_no.reset();
  state_.table_seats = {};
  state_.is_table_host = false;
  state_.round_running = false;
  // A join answer that comes after this finds no wish to match and is ignored by enter_if_asked.
  state_.pending_join.reset();
  state_.round = RoundValues{};
}

void OnlineTableCore::asked_to_join(const std::string& table_id) { state_.pending_join = table_id; }

// The answer must name a table, it must be the one asked for, and the user must not be there
// already. With "12" asked for, an answer for "15" only leaves a log line.
void OnlineTableCore::enter_if_asked(const std::optional<std::string>& table_id) {
  if (!table_id || state_.pending_join != table_id || state_.table_id == table_id) {
    TARN_LOG_WARN("A join answer for a table the user did not ask to join was ignored.");
    return;
  }
  // Cleared before the entry starts, so a repeated answer does not enter the table a second time.
  state_.pending_join.reset();
  sink_.enter_table(*table_id);
}

// std::visit picks the overload by the record's type, and a record type without one does not
// compile. Invitations and join answers are taken with or without a table; the records of a round
// first check at_table().
struct OnlineTableCore::PresenceVisitor {
  OnlineTableCore& t;

  void operator()(const TableInvite& r) { t.sink_.show_invitation(r); }

  void operator()(const InviteDeclined& r) {
    t.sink_.set_message(r.user_nickname.value_or("Player") +
                        t.pick(" 选择这次不加入牌桌。", " chooses not to join this time."));
  }

  void operator()(const JoinRequest& r) { t.sink_.show_join_request(r); }

  void operator()(const JoinRequestResult& r) {
    const std::string host = r.host_nickname.value_or("Host");
    if (!r.approved_decision) {
      t.sink_.set_message(host + t.pick(" 拒绝了您的加入请求。", " rejected your join request."));
      t.state_.pending_join.reset();
      return;
    }
    t.sink_.set_message(host + t.pick(" 接受了您的加入请求。", " accepted your join request."));
    // While the seat is not ready the wish stays in pending_join, where the later JoinRequestReady
    // needs it. A rejection above clears it.
    if (r.seat_ready) {
      t.enter_if_asked(r.table_id);
    } else {
      t.sink_.set_message(t.pick("等待当前牌局结束...", "Waiting for current game to finish..."));
    }
  }

  void operator()(const JoinRequestReady& r) {
    // Tested before enter_if_asked, which clears the pending join this test reads.
    if (t.state_.pending_join == r.table_id && t.state_.table_id != r.table_id)
      t.sink_.set_message(t.pick("加入牌桌 。。。", "Joining table ..."));
    t.enter_if_asked(r.table_id);
  }

  void operator()(const CardDealt& r) {
    if (!t.at_table()) return;
    t.dealing_seen();
    // Once a call is made, or the user's own is on its way, later cards change neither the counts
    // nor the buttons.
    if (!t.state_.round.is_called && !t.state_.round.call_sent) {
      t.state_.round.calling_card_counts = r.calling_card_counts;
      std::array<std::optional<bool>, 6> buttons;
      for (std::size_t i = 0; i < 4; ++i) {
        const auto count = r.calling_card_counts[i];
        // Counts of 1, 2, 0 and 1 give true, false, unset and true. The two joker entries, 4 and
        // 5, stay unset during the deal.
        if (count == 1) buttons[i] = true;
        if (count == 2) buttons[i] = false;
      }
      t.sink_.set_calling_buttons(buttons);
    }
    t.set_hand(r.hand, false);
    t.sink_.move_bottom(THE_USER, BottomFlight::deal_card);
  }

  void operator()(const HandDealt& r) {
    if (!t.at_table()) return;
    // Needed before advance_to, which does not move a round still at none: this takes it to
    // dealing, and the next line to burial. PlayTurn then accepts a turn even if the table channel
    // has reported nothing yet.
    t.dealing_seen();
    t.advance_to(RoundPhase::burial);
    t.set_hand(r.hand, false);
  }

  void operator()(const BottomTaken& r) {
    if (!t.at_table()) return;
    // The bottom comes to the host between the deal and the burial; the table channel's end of
    // the deal may come after it.
    const RoundPhase phase = t.state_.round.phase;
    if (phase != RoundPhase::dealing && phase != RoundPhase::burial) {
      TARN_LOG_WARN("A bottom outside a round's deal or burial was ignored.");
      return;
    }
    t.advance_to(RoundPhase::burial);
    // Kept for confirm_burial, which builds its command from this flag and the counts of the turn
    // opened below.
    t.state_.round.is_baguo = r.is_baguo;
    t.set_hand(r.hand, false);
    t.open_turn(TurnKind::burial, r.calling_card_counts);
  }

  void operator()(const BottomTimedOut& r) {
    if (!t.at_table()) return;
    // Only a burial turn is closed; a turn to play that has opened meanwhile stays.
    if (t.state_.turn && t.state_.turn->kind == TurnKind::burial) t.close_turn();
    t.advance_to(RoundPhase::play);
    t.set_hand(r.hand, false);
    t.sink_.set_message(t.pick("你超时了。系统自动为你下了底牌。",
                               "You timed out. System automatically put 8 cards to bottom."));
  }

  void operator()(const AntiCallOffer& r) {
    if (!t.at_table()) return;
    t.sink_.set_message(t.pick("你想反主吗？你可以考虑 30 秒钟。",
                               "Do you want to anti-call? You can think for 30 seconds."));
    // Stored because call_trump checks the user's choice against this list; the buttons alone
    // would not keep other names out.
    t.state_.round.anti_suits = r.anti_suits;
    std::array<std::optional<bool>, 6> buttons;
    for (const auto& name : r.anti_suits) buttons[name.index()] = true;
    t.sink_.set_calling_buttons(buttons);
  }

  void operator()(const AntiCallAccepted& r) {
    if (!t.at_table()) return;
    auto& round = t.state_.round;
    round.trump_suit = r.anti_called_trump;
    t.sink_.set_message(
        game::anti_call_message(t.texts_.chinese(), "", t.suit_name(r.anti_called_trump.str())));
    round.has_anti_called = true;
    std::array<std::optional<bool>, 6> buttons;
    for (const auto& name : r.anti_suits) buttons[name.index()] = false;
    t.sink_.set_calling_buttons(buttons);
    const TrumpName trump = r.anti_called_trump;
    // A joker gives its own text as both rank and suit; a suit is shown with the lead rank.
    const rulewright::Card card(trump.is_joker() ? trump.text() : rulewright::LEAD_RANK,
                                trump.text());
    // The order is what the user watches: the pair, the bottom emptied and picked up, then the
    // larger view of the new hand. A burial turn opens again at the end, since the bottom has to
    // be put down once more.
    t.sink_.show_call_card(THE_USER, card, CallCardShow::pair);
    t.sink_.set_bottom(BottomShow::none, {});
    t.sink_.move_bottom(THE_USER, BottomFlight::pick_up);
    t.sink_.play_sound(Sound::play_card);
    t.set_hand(r.hand, false);
    t.open_turn(TurnKind::burial, r.calling_card_counts);
  }

  void operator()(const PlayTurn& r) {
    if (!t.at_table()) return;
    auto& round = t.state_.round;
    // The table channel's reports of the burial may come after this turn; the presence
    // channel's own end of the deal comes before it.
    if (round.phase != RoundPhase::burial && round.phase != RoundPhase::play) {
      TARN_LOG_WARN("A turn to play during a deal or outside a round was ignored.");
      return;
    }
    round.saved_hands = r.saved_hands;
    // The hands are stored even when the user's own, at index 0, is empty; in that case no turn
    // opens and the hand on the screen stays.
    if (r.saved_hands[0].empty()) return;
    // The two channels race: the hand of this turn may come before the table reports the
    // user's last play, and already lacks its cards.
    round.plays_in_later_hand = round.plays_unreported;
    t.set_hand(r.saved_hands[0], true);
    round.trick_in_progress = r.trick;
    t.open_turn(TurnKind::play, {});
  }

  void operator()(const RoundResult& r) {
    if (!t.at_table()) return;
    // A result counts once, for a round dealt at this table: another would raise the user's
    // records for a round never played, or a second time after a reconnection.
    auto& round = t.state_.round;
    if (round.phase == RoundPhase::none || round.result_counted) {
      TARN_LOG_WARN("A round result for no round, or for one already counted, was ignored.");
      return;
    }
    // Set before the results are shown, so a repeated record is already refused.
    round.result_counted = true;
    t.close_turn();
    t.sink_.show_results(round_outcome(r));
  }
};

void OnlineTableCore::handle(const PresenceRecord& record) {
  std::visit(PresenceVisitor{*this}, record);
}

// Every refusal returns before anything is changed, so the turn stays open and the user can choose
// again. After that the burial is applied here at once, without waiting for the server to confirm
// it.
bool OnlineTableCore::confirm_burial(const rulewright::Cards& buried) {
  if (!state_.turn || state_.turn->kind != TurnKind::burial) return false;
  if (!reachable()) return false;
  auto& round = state_.round;
  if (const auto refusal = burial_refusal(round.hand, buried, round.called_suit)) {
    TARN_LOG_DEBUG("Burial not sent: {}", *refusal);
    return false;
  }
  // Built before close_turn, which destroys the counts held by the open turn.
  const BurialCommand command =
      burial_command(round.is_baguo, buried, round.called_suit, state_.turn->calling_card_counts);
  round.is_baguo = command.is_baguo;
  round.calling_card_counts = command.calling_card_counts;
  round.bottom_cards = buried;
  advance_to(RoundPhase::play);
  close_turn();
  commands_.put_down_bottom(command.is_baguo, buried, command.calling_card_counts);
  round.hand = without(round.hand, buried);
  sink_.set_message("");
  sink_.play_sound(Sound::play_card);
  // The user buries, also after an anti-call that left the round's host where it was.
  sink_.move_bottom(THE_USER, BottomFlight::put_down);
  sink_.set_hand(round.hand);
  return true;
}

// Checks that there are cards and that the hand holds them, not whether the trick's rules allow
// them. The turn closes before the command goes out, so a second press finds no open turn and
// sends nothing.
bool OnlineTableCore::confirm_play(const rulewright::Cards& cards) {
  if (!state_.turn || state_.turn->kind != TurnKind::play) return false;
  if (cards.empty() || !holds_all(state_.round.hand, cards)) return false;
  if (!reachable()) return false;
  close_turn();
  commands_.play_cards(cards);
  // Counts plays the table has not reported yet; PlayTurn copies the number, since its hand may
  // already lack those cards. Unlike a burial, a play does not take the cards out of the hand
  // here.
  ++state_.round.plays_unreported;
  sink_.set_message("");
  return true;
}

// Asked before a decision changes any state, so after the message the user's turn and cards are as
// they were.
bool OnlineTableCore::reachable() {
  if (commands_.reachable()) return true;
  sink_.set_message(
      pick("无法连接到牌桌，没有发送。", "The table cannot be reached: nothing was sent."));
  return false;
}

// The same button serves two ends. Before the round has a call it calls, which needs a suit and a
// known seat, so a joker is refused; afterwards it is an anti-call and must be among the suits
// offered.
bool OnlineTableCore::call_trump(const TrumpName& name) {
  if (!at_table() || !reachable()) return false;
  if (!state_.round.is_called) {
    const auto seat = player_no_to_seat_no(THE_USER, state_.my_seat_no);
    if (!name.is_suit() || !seat) return false;
    commands_.call_card(name, *seat);
    // Set without waiting for the table's report, so that the next dealt card does not open the
    // buttons again.
    state_.round.call_sent = true;
    close_calling();
    return true;
  }
  const auto& anti = state_.round.anti_suits;
  if (std::find(anti.begin(), anti.end(), name) == anti.end()) return false;
  // Nothing changes here yet: the trump, the hand and the new burial turn follow when
  // AntiCallAccepted arrives.
  commands_.anti_call(name);
  return true;
}

}  // namespace tarnwick::online
