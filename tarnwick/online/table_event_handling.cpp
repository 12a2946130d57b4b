// The table channel's records: what every member of the table sees of the round and the seats.
#include <tarnwick/online/online_table_core.h>

#include <tarnwick/game/round_messages.h>

#include <tarnwick/online/online_turns.h>
#include <tarnwick/online/seat_numbers.h>

#include <rulewright/rules/card.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/trump.h>

#include <string>
#include <variant>

namespace tarnwick::online {

namespace {

// The card that stands for another player's calling card, face down: it says nothing of the suit.
const rulewright::Card CALLING_CARD_BACK(rulewright::LEAD_RANK, "♠");

}  // namespace

struct OnlineTableCore::TableVisitor {
  OnlineTableCore& t;
  RoundValues& round = t.state_.round;

  void operator()(const GameCrashed&) {
    t.sink_.set_message(
        t.pick("牌桌发生错误，请重新开始。", "An error occurred on the table. Please restart."));
  }

  void operator()(const ChatLine& r) {
    t.sink_.set_message(r.sender_name.value_or("") + t.pick(" 说: ", " says: ") + r.message);
  }

  void operator()(const RoundStarted&) {
    t.state_.round_running = true;
    t.sink_.set_message(t.pick("新一局开始了！", "A new round has started!"));
    if (t.state_.is_table_host) t.sink_.set_control(Control::start, false);
  }

  void operator()(const TableNotReady&) {
    t.sink_.set_message(t.pick("牌桌还没有准备好...", "Table is not ready yet ..."));
  }

  void operator()(const RoundEnded& r) {
    t.close_turn();
    t.state_.round_running = false;
    switch (r.reason) {
      case EndReason::no_call:
        t.sink_.set_message(
            t.pick("这一轮没有玩家亮牌，牌局结束。", "No player called card, round ended."));
        break;
      case EndReason::baguo:
        t.sink_.set_message(t.texts_.text("baguo_message"));
        if (!r.bottom_cards.empty()) {
          round.bottom_cards = r.bottom_cards;
          t.sink_.set_bottom(BottomShow::face_up, round.bottom_cards);
        }
        break;
      case EndReason::invalid_play:
        t.sink_.set_message(t.pick("有无效出牌,此轮牌局结束。",
                                   "The current round has ended due to an invalid play."));
        break;
      case EndReason::other:
        t.sink_.set_message(t.pick("这一轮牌局结束了！", "The current round has ended!"));
        break;
    }
    if (t.state_.is_table_host) t.sink_.set_control(Control::start, true);
    t.sink_.clear_tricks_later();
    if (round.phase != RoundPhase::none) round.phase = RoundPhase::ended;
  }

  void operator()(const DealStarted&) {
    // A new deal at the same table starts from nothing the last round left.
    t.reset_round();
    round.phase = RoundPhase::dealing;
    t.state_.round_running = true;
    t.sink_.clear_round();
    t.sink_.set_message(t.pick("正在发牌...", "Dealing cards..."));
    t.sink_.set_control(Control::leave, false);
    t.sink_.play_sound(Sound::deal_start);
  }

  void operator()(const CardCalled& r) {
    round.is_called = true;
    round.called_suit = r.called_suit;
    round.host_player = r.host_player;
    t.sink_.play_sound(Sound::call);
    const bool own = r.host_player == THE_USER;
    const std::string suit = t.suit_name(r.called_suit.str());
    // Only the host knows the called suit until it is revealed: the partner must not learn it.
    if (own && r.assigned) {
      t.sink_.set_message(t.pick("你被分配亮牌 ", "You are assigned to call ") + suit +
                          t.pick("，是本轮的庄家。", " and are the host of this round."));
    } else if (own) {
      t.sink_.set_message(game::call_message(t.texts_.chinese(), "", suit));
    } else {
      t.sink_.set_message(
          r.nickname.value_or("Player") +
          t.pick(" 亮牌了，是本轮的庄家。", " called a card and is the host of this round."));
    }
    if (own) t.sink_.set_trump(round.called_suit, std::nullopt);
    t.sink_.set_seat_label(r.host_player, t.texts_.text("player_host_text"));
    t.sink_.show_call_card(
        r.host_player,
        own ? rulewright::Card(rulewright::LEAD_RANK, r.called_suit.text()) : CALLING_CARD_BACK,
        CallCardShow::face_down);
    t.close_calling();
  }

  void operator()(const DealFinished& r) {
    t.sink_.set_control(Control::leave, true);
    t.sink_.set_control(Control::reselect, true);
    t.sink_.play_sound(Sound::deal_stop);
    round.host_player = r.host_player;
    t.advance_to(RoundPhase::burial);
    t.sink_.set_bottom(BottomShow::none, {});
    t.sink_.move_bottom(r.host_player, BottomFlight::deal_pick_up);
  }

  void operator()(const BottomPutDown& r) {
    round.host_player = r.host_player;
    t.advance_to(RoundPhase::play);
    t.sink_.play_sound(Sound::play_card);
    t.sink_.move_bottom(r.host_player, BottomFlight::put_down);
    t.sink_.set_bottom(BottomShow::card_back, {});
  }

  void operator()(const AntiCalled& r) {
    // The anti-caller's own client takes its anti-call from the presence channel.
    if (r.player_no == THE_USER) return;
    round.trump_suit = r.anti_called_trump;
    t.sink_.play_sound(Sound::anti_call);
    t.sink_.set_message(game::anti_call_message(t.texts_.chinese(), r.nickname.value_or("Player"),
                                                t.suit_name(r.anti_called_trump.str())));
    // The trump box shows the trump the anti-call has made; the called suit stays hidden.
    t.sink_.set_trump(std::nullopt, round.trump_suit);
    const TrumpName trump = r.anti_called_trump;
    t.sink_.show_call_card(
        r.player_no,
        rulewright::Card(trump.is_joker() ? trump.text() : rulewright::LEAD_RANK, trump.text()),
        CallCardShow::pair);
    t.sink_.set_bottom(BottomShow::none, {});
    t.sink_.move_bottom(r.player_no, BottomFlight::pick_up);
    t.sink_.play_sound(Sound::play_card);
    t.sink_.move_bottom(r.player_no, BottomFlight::put_down);
    t.sink_.play_sound(Sound::play_card);
    t.sink_.set_bottom(BottomShow::card_back, {});
  }

  void operator()(const AntiCallWaiting&) {
    // The user's own offer, arrived with it, keeps its question in view.
    if (!round.anti_suits.empty() && !round.has_anti_called) return;
    t.sink_.set_message(t.texts_.text("wait_anti_call_message"));
  }

  void operator()(const AntiCallNone&) {
    t.sink_.set_message(t.pick("没有玩家反主。", "No player anti-called."));
    t.close_calling();
  }

  void operator()(const CalledCardReveal& r) {
    t.close_calling();
    round.called_suit = r.called_suit;
    round.host_player = r.host_player;
    t.sink_.show_call_card(r.host_player,
                           rulewright::Card(rulewright::LEAD_RANK, r.called_suit.text()),
                           CallCardShow::face_up);
    if (r.host_player != THE_USER)
      t.sink_.set_message(game::called_suit_message(t.texts_.chinese(),
                                                    t.texts_.text("reveal_called_card_message"),
                                                    t.suit_name(r.called_suit.str())));
    round.trump_suit = r.trump_suit;
    t.sink_.set_trump(round.called_suit, round.trump_suit);
    t.set_hand(round.hand, true);
  }

  void operator()(const TrickStarted&) {
    t.advance_to(RoundPhase::play);
    t.close_calling();
    t.sink_.clear_tricks();
    // The user's lead may open on the presence channel before its trick starts here: the turn's
    // notice stays.
    const bool leading = t.state_.turn && t.state_.turn->kind == TurnKind::play;
    t.sink_.set_message(leading ? t.play_notice() : "");
  }

  void operator()(const CardPlayed& r) {
    t.advance_to(RoundPhase::play);
    t.sink_.show_play(r.player_no, r.played_cards);
    const std::string_view pattern = rulewright::detect_pattern(
        r.played_cards, trump_suit_of(round.trump_suit), rulewright::LEAD_RANK);
    if (pattern.starts_with("flush")) {
      if (r.leads) t.sink_.play_sound(Sound::flush);
    } else {
      t.sink_.play_sound(pattern == "tractor" ? Sound::tractor : Sound::play_card);
    }
    if (r.player_no != THE_USER) return;
    if (round.plays_unreported > 0) {
      // The report of a play the user sent: its turn is closed already, and a turn open now is
      // a later one.
      --round.plays_unreported;
      if (round.plays_in_later_hand > 0) {
        --round.plays_in_later_hand;
        return;
      }
    } else if (t.state_.turn && t.state_.turn->kind == TurnKind::play) {
      // The server played for the user after its time-out: the turn is over. Unless the report
      // is of an earlier turn's play, late behind the next turn from the presence channel: that
      // turn leads or follows otherwise, or its hand already left the cards out.
      const bool this_turn =
          r.leads == round.trick_in_progress.empty() && holds_all(round.hand, r.played_cards);
      if (!this_turn) return;
      t.close_turn();
    }
    round.hand = without(round.hand, r.played_cards);
    t.sink_.set_hand(round.hand);
  }

  void operator()(const PartnerRevealed& r) {
    // Only marks: the user's turn, if one is open, stays open.
    round.host_partner = r.partner;
    t.sink_.set_message(t.texts_.text("partner_revealed_message"));
    if (r.is_1v3 && r.host_player) {
      t.sink_.set_seat_label(*r.host_player, t.texts_.text("player_partner_text_2"));
    } else if (r.partner) {
      t.sink_.set_seat_label(*r.partner, t.texts_.text("player_partner_text_1"));
    }
  }

  void operator()(const ScoreTotal& r) {
    if (r.total_attack_score) round.total_attack_score = r.total_attack_score;
    t.sink_.set_attack_score(r.total_attack_score);
    for (const PlayerNo p : EVERY_PLAYER)
      if (p != round.host_player && p != round.host_partner) t.sink_.set_seat_label(p, "");
  }

  void operator()(const ScoreUpdate& r) {
    for (const PlayerNo p : EVERY_PLAYER)
      if (p != round.host_player) t.sink_.set_seat_label(p, std::to_string(r.scores[p.index()]));
  }

  void operator()(const ShowBottom& r) {
    round.bottom_cards = r.bottom_cards;
    t.sink_.set_bottom(BottomShow::face_up, round.bottom_cards);
  }

  void operator()(const RoundWinner& r) {
    t.sink_.set_message(
        t.texts_.text(r.host_wins ? "protect_host_message_s" : "protect_host_message_f"));
  }

  void operator()(const TableState& r) {
    auto& seats = t.state_.table_seats;
    if (r.seats == seats) return;
    for (int n = 0; n < SEAT_COUNT; ++n) {
      const ServerSeat seat(n);
      const auto& listed = r.seats[seat.index()];
      if (!listed) continue;
      // A seat the table has no record of is the empty seat of a new table.
      const SeatRecord known = seats[seat.index()].value_or(
          SeatRecord{std::nullopt, "Player_" + std::to_string(n), std::nullopt, std::nullopt});
      SeatView view;
      if (!listed->user_id) {
        view = {known.nickname, known.avatar, known.title_level, known.user_id.has_value()};
      } else if (seat == t.state_.my_seat_no || listed->user_id == known.user_id) {
        continue;
      } else {
        view = {listed->nickname, listed->avatar, listed->title_level, true};
      }
      if (const auto player_no = seat_no_to_player_no(seat, t.state_.my_seat_no))
        t.sink_.set_seat(*player_no, view);
    }
    seats = r.seats;
  }

  void operator()(const SeatUpdate& r) {
    const std::string name = r.nickname.value_or("");
    const auto seat = player_no_to_seat_no(r.player_no, t.state_.my_seat_no);
    if (r.action == SeatAction::joined) {
      t.sink_.set_message(name + t.pick(" 加入了牌桌。", " joined the table."));
      t.sink_.set_seat(r.player_no, SeatView{r.nickname, r.avatar, r.title_level, true});
      return;
    }
    const std::string left = name + t.pick(" 离开了牌桌。", " left the table.");
    if (r.new_host == THE_USER) {
      t.state_.is_table_host = true;
      t.sink_.set_message(left + " " +
                          t.pick("你成为了牌桌管理员。", "You become the table manager."));
      // The new manager starts the next round, not the one being played.
      t.sink_.set_control(Control::start, !t.state_.round_running);
    } else {
      t.sink_.set_message(left);
    }
    if (r.player_no == THE_USER || !seat) return;
    // The empty seat reads as an empty seat reads in the table's listing: named after its server
    // seat, so no two seats share a name, and a later listing does not bring the leaver back.
    const std::string empty_name = "Player_" + std::to_string(seat->number());
    t.state_.table_seats[seat->index()] =
        SeatRecord{std::nullopt, empty_name, std::nullopt, std::nullopt};
    t.sink_.set_seat(r.player_no, SeatView{empty_name, std::nullopt, 1});
  }

  void operator()(const TableStart&) {}
  void operator()(const GameStateFrame&) {}

  void operator()(const TableDissolved&) {
    t.commands_.stop_game();
    t.close_turn();
    t.state_.table_seats = {};
    t.state_.my_seat_no.reset();
    t.state_.is_table_host = false;
    t.state_.table_id.reset();
    t.state_.round = RoundValues{};
    t.sink_.leave_dissolved_table(t.pick("牌桌已解散。", "Table has been dissolved."));
  }
};

void OnlineTableCore::handle(const TableRecord& record) {
  // A table's events mean nothing while the user sits at no table (after a dissolution).
  if (!at_table()) return;
  std::visit(TableVisitor{*this}, record);
}

}  // namespace tarnwick::online
