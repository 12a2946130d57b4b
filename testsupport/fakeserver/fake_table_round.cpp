// The round at the fake table: deal, calls, burial, anti-calls, reveal, tricks and the round's end.
#include <testsupport/fakeserver/fake_table.h>
#include <testsupport/fakeserver/fake_table_detail.h>

#include <rulewright/bot/rule_based_bot.h>
#include <rulewright/bot/self_play.h>
#include <rulewright/rules/rules.h>

#include <algorithm>
#include <cstdio>

namespace testsupport {

using rulewright::Card;
using rulewright::Cards;
using Json = nlohmann::ordered_json;
using namespace fake_table_detail;

// Clears what the last round left and leaves the dealing to deal_step. records_ must already have
// four entries, as they are assigned by index. anti_index_, leader_ and current_ are set later, by
// start_anti_round, reveal and start_trick.
void FakeTable::start_round() {
  ++round_no_;
  std::mt19937_64 rng(options_.seed + static_cast<std::uint64_t>(round_no_ - 1));
  Cards deck = rulewright::create_deck();
  auto [hands, bottom] = rulewright::deal_cards(deck, rng);
  for (int s = 0; s < SEATS; ++s) {
    dealt_[static_cast<std::size_t>(s)] = hands[static_cast<std::size_t>(s)];
    records_[static_cast<std::size_t>(s)] =
        rulewright::PlayerRecord(s, rulewright::NO_TRUMP_SUIT, TRUMP_RANK);
  }
  bottom_ = bottom;
  deal_steps_ = 0;
  host_.reset();
  called_suit_.reset();
  trump_suit_ = rulewright::NO_TRUMP_SUIT;
  is_baguo_ = false;
  burier_.reset();
  anti_round_ = 0;
  anti_queue_.clear();
  asked_anti_seat_.reset();
  anti_called_trump_.reset();
  last_anti_caller_.reset();
  defense_.clear();
  attack_.clear();
  is_1v3_ = false;
  partner_revealed_ = false;
  trick_.clear();
  seat_points_ = {};
  attack_points_ = 0;
  tricks_done_ = 0;
  send_table(notify("table.started"));
  send_table(notify("deal.started"));
  phase_ = Phase::dealing;
  schedule(options_.deal_step_ms, [this] { deal_step(); });
}

// Gives each seat the card at index deal_steps_ and schedules itself again. Indexes 0 to 24 use up
// the 25 cards; the last step goes straight on to finish_deal.
void FakeTable::deal_step() {
  for (int s = 0; s < SEATS; ++s) {
    auto& record = records_[static_cast<std::size_t>(s)];
    const Card card = dealt_[static_cast<std::size_t>(s)][static_cast<std::size_t>(deal_steps_)];
    record.hand.push_back(card);
    count_calling_card(record.calling_card_counts, card);
  }
  ++deal_steps_;
  for (int s = 0; s < SEATS; ++s) {
    const auto& record = records_[static_cast<std::size_t>(s)];
    send_presence(s, notify("card.dealt",
                            {{"hand", cards_json(record.hand)},
                             {"calling_card_counts", counts_json(record.calling_card_counts)}}));
  }
  if (!host_ && deal_steps_ >= FIRST_COMPUTER_CALL_STEP) computer_calls();
  if (deal_steps_ < HAND_SIZE) {
    schedule(options_.deal_step_ms, [this] { deal_step(); });
  } else {
    finish_deal();
  }
}

// Makes at most one call: the first computer seat, from seat 0 up, with a qualifying suit becomes
// host and the search stops. The suit needs exactly one 7, so a pair is passed over.
void FakeTable::computer_calls() {
  for (int s = 0; s < SEATS; ++s) {
    if (seats_[static_cast<std::size_t>(s)].is_client()) continue;
    const auto& record = records_[static_cast<std::size_t>(s)];
    for (std::string_view suit : rulewright::SUITS) {
      if (record.calling_card_counts[suit] != 1) continue;
      // The 7 itself counts towards the length: with five more cards of its suit it makes 6, just
      // over the limit of 5.
      const auto length = std::count_if(record.hand.begin(), record.hand.end(),
                                        [suit](Card c) { return c.suit() == suit; });
      if (length > COMPUTER_CALL_SUIT_LENGTH) return make_call(s, std::string(suit), false);
    }
  }
}

void FakeTable::make_call(int seat, const std::string& suit, bool assigned) {
  host_ = seat;
  called_suit_ = suit;
  send_table(
      notify(assigned ? "card.assigned" : "card.called",
             {{"called_suit", suit}, {"host_player", seat}, {"nickname", nickname_of(seat)}}));
}

void FakeTable::finish_deal() {
  if (!host_ && options_.assign_when_no_call) {
    // The !host_ test ends the outer loop, as the break leaves only the inner one. The lowest seat
    // with a single 7 gets the call, client or computer alike.
    for (int s = 0; s < SEATS && !host_; ++s) {
      for (std::string_view suit : rulewright::SUITS) {
        if (records_[static_cast<std::size_t>(s)].calling_card_counts[suit] == 1) {
          make_call(s, std::string(suit), true);
          break;
        }
      }
    }
  }
  if (!host_) return end_round_early(notify("round.ended", {{"reason", "no_call"}}));
  for (int s = 0; s < SEATS; ++s)
    send_presence(s, notify("deal.finished",
                            {{"hand", cards_json(records_[static_cast<std::size_t>(s)].hand)}}));
  send_table(notify("deal.finished", {{"host_player", *host_}}));
  start_burial(*host_, false);
}

// Hands the bottom to the seat that must bury and waits for its choice; the seat holds the extra
// cards until finish_burial takes the buried ones out. A computer just gets a scheduled move, a
// client its new hand and a time limit.
void FakeTable::start_burial(int seat, bool after_anti_call) {
  auto& record = records_[static_cast<std::size_t>(seat)];
  for (Card c : bottom_) count_calling_card(record.calling_card_counts, c);
  record.hand =
      rulewright::pickup_bottom(record.hand, bottom_, rulewright::NO_TRUMP_SUIT, TRUMP_RANK).first;
  // Judged once, after the host's first pick-up: it needs both 7s of the called suit. A burial
  // after an anti-call leaves the flag as it was.
  if (!after_anti_call) is_baguo_ = count_of(record.hand, Card(TRUMP_RANK, *called_suit_)) >= 2;
  burier_ = seat;
  burial_after_anti_call_ = after_anti_call;
  phase_ = Phase::burying;
  if (!seats_[static_cast<std::size_t>(seat)].is_client()) {
    schedule(options_.bot_delay_ms, [this] { computer_burial(); });
    return;
  }
  // anti_index_ still points at the seat that has just anti-called, so its options can be read
  // back from the queue. Moving the index earlier would send the wrong options.
  if (after_anti_call) {
    send_presence(seat, notify("anti_call.called",
                               {{"hand", cards_json(record.hand)},
                                {"calling_card_counts", counts_json(record.calling_card_counts)},
                                {"anti_called_trump", *anti_called_trump_},
                                {"anti_suits", anti_queue_.at(anti_index_).second}}));
  } else {
    send_presence(seat, notify("card.bottom",
                               {{"hand", cards_json(record.hand)},
                                {"is_baguo", is_baguo_},
                                {"calling_card_counts", counts_json(record.calling_card_counts)}}));
  }
  schedule(options_.bottom_timeout_ms, [this] { burial_timeout(); });
}

void FakeTable::burial_timeout() {
  const int seat = *burier_;
  auto& record = records_[static_cast<std::size_t>(seat)];
  const Cards buried =
      rulewright::discard_bottom(record.hand, rulewright::NO_TRUMP_SUIT, TRUMP_RANK).second;
  // A copy, because finish_burial takes the buried cards out of the record itself. Removing them
  // there and here would cost the hand the twin of a buried card.
  Cards kept = record.hand;
  remove_each_once(kept, buried);
  send_presence(seat, notify("bottom.timeout", {{"hand", cards_json(kept)}}));
  finish_burial(buried);
}

void FakeTable::computer_burial() {
  auto& record = records_[static_cast<std::size_t>(*burier_)];
  // The flag can still be set when an anti-caller buries, but it concerns the host's own burial
  // alone.
  bool baguo = is_baguo_ && !burial_after_anti_call_;
  if (baguo) {
    const auto possible_trumps = std::count_if(record.hand.begin(), record.hand.end(), [&](Card c) {
      return c.is_joker() || c.rank() == TRUMP_RANK || c.suit() == *called_suit_;
    });
    if (possible_trumps >= 15) baguo = false;
  }
  const Cards buried = rulewright::discard_bottom(record.hand, rulewright::NO_TRUMP_SUIT,
                                                  TRUMP_RANK, baguo, *called_suit_)
                           .second;
  finish_burial(buried);
}

// Common end of a burial, chosen or timed out. The host's leads to anti-call round 1, one after an
// anti-call in round 1 to round 2, and one in round 2 to the reveal, so there are at most two
// anti-calls.
void FakeTable::finish_burial(const Cards& buried) {
  const int seat = *burier_;
  remove_each_once(records_[static_cast<std::size_t>(seat)].hand, buried);
  // From here on bottom_ means the buried cards: the next anti-caller picks these up, and
  // end_round scores them.
  bottom_ = buried;
  burier_.reset();
  if (burial_after_anti_call_) {
    if (anti_round_ == 1) return start_anti_round(2);
    return reveal();
  }
  // Stays set only if a 7 of the called suit was buried; end_anti_round then ends the round when
  // nobody anti-calls.
  is_baguo_ = is_baguo_ && count_of(buried, Card(TRUMP_RANK, *called_suit_)) > 0;
  send_table(notify("card.bottom", {{"host_player", seat}}));
  start_anti_round(1);
}

// Queues the seats that can beat the standing anti-call with a pair, in seat order from the host;
// equal value is not enough. With host 2, round 1 looks at 3, 0 and 1; round 2 starts at 2 but
// skips the last anti-caller.
void FakeTable::start_anti_round(int round) {
  anti_round_ = round;
  anti_queue_.clear();
  anti_index_ = 0;
  const int standing =
      anti_called_trump_ ? rulewright::anti_call_suit_value(*anti_called_trump_) : 0;
  for (int i = 0; i < SEATS; ++i) {
    const int s = (*host_ + i) % SEATS;
    if ((round == 1 && s == *host_) || last_anti_caller_ == s) continue;
    std::vector<std::string> options;
    for (std::string_view key : rulewright::CallingCardCounts::KEYS) {
      if (records_[static_cast<std::size_t>(s)].calling_card_counts[key] == 2 &&
          rulewright::anti_call_suit_value(key) > standing)
        options.emplace_back(key);
    }
    if (!options.empty()) anti_queue_.emplace_back(s, std::move(options));
  }
  phase_ = Phase::anti_calling;
  if (round == 1 || !anti_queue_.empty()) send_table(notify("anti_call.waiting"));
  ask_next_anti_caller();
}

// Walks the queue from anti_index_. A client or a willing computer stops the walk with a scheduled
// step, an unwilling computer is passed over at once, and running off the end closes the anti-call
// round.
void FakeTable::ask_next_anti_caller() {
  asked_anti_seat_.reset();
  for (; anti_index_ < anti_queue_.size(); ++anti_index_) {
    const auto& [seat, options] = anti_queue_[anti_index_];
    if (seats_[static_cast<std::size_t>(seat)].is_client()) {
      asked_anti_seat_ = seat;
      send_presence(seat, notify("anti_call.calling", {{"anti_suits", options}}));
      // Running out of time counts as a pass; without the increment the same seat would be asked
      // again.
      schedule(options_.anti_call_timeout_ms, [this] {
        ++anti_index_;
        ask_next_anti_caller();
      });
      return;
    }
    const auto choice = rulewright::check_anti_call(
        options, records_[static_cast<std::size_t>(seat)].hand,
        anti_called_trump_ ? std::optional<std::string_view>(*anti_called_trump_) : std::nullopt,
        false);
    if (choice.able_anti_call) {
      const int s = seat;
      const std::string option = choice.anti_call_suits.front();
      schedule(options_.bot_delay_ms, [this, s, option] { accept_anti_call(s, option); });
      return;
    }
  }
  end_anti_round();
}

// Closes the current anti-call round at once: seats further down the queue are not asked. The new
// trump must be stored before start_burial, which puts it in a client's frame.
void FakeTable::accept_anti_call(int seat, const std::string& option) {
  asked_anti_seat_.reset();
  anti_called_trump_ = option;
  last_anti_caller_ = seat;
  send_table(
      notify("anti_call.called",
             {{"player", seat}, {"anti_called_trump", option}, {"nickname", nickname_of(seat)}}));
  start_burial(seat, true);
}

// Reached when the queue runs out without an anti-call. In round 1 the called suit then stands,
// unless a baguo ends the game round here; in round 2 the anti-call from round 1 stands.
void FakeTable::end_anti_round() {
  if (anti_round_ == 1) {
    send_table(notify("anti_call.none"));
    if (is_baguo_)
      return end_round_early(
          notify("round.ended", {{"reason", "baguo"}, {"bottom_cards", cards_json(bottom_)}}));
  }
  reveal();
}

// Fixes the trump, which is the latest anti-call or else the called suit, and then the sides.
// Partners are still found by the 7 of the called suit, even when an anti-call has changed the
// trump.
void FakeTable::reveal() {
  const std::string trump = anti_called_trump_.value_or(*called_suit_);
  trump_suit_ = rulewright::TrumpSuit(trump);
  send_table(
      notify("called_card.reveal",
             {{"called_suit", *called_suit_}, {"trump_suit", trump}, {"host_player", *host_}}));
  for (auto& record : records_) {
    record.trump_suit = trump_suit_;
    record.hand = rulewright::sort_cards(record.hand, trump_suit_, TRUMP_RANK);
    record.is_anti_called = anti_called_trump_.has_value();
  }
  try {
    auto result = rulewright::find_partners(records_, Card(TRUMP_RANK, *called_suit_));
    defense_ = std::get<1>(result);
    attack_ = std::get<2>(result);
  } catch (const rulewright::RulesError&) {
    defense_ = {*host_};  // nobody holds the called card: the host plays alone
    attack_.clear();
    for (int s = 0; s < SEATS; ++s)
      if (s != *host_) attack_.push_back(s);
  }
  is_1v3_ = defense_.size() == 1;
  phase_ = Phase::playing;
  leader_ = *host_;
  start_trick();
}

void FakeTable::start_trick() {
  trick_.clear();
  send_table(notify("trick.started"));
  current_ = leader_;
  ask_play();
}

void FakeTable::ask_play() {
  const int seat = current_;
  if (!seats_[static_cast<std::size_t>(seat)].is_client()) {
    schedule(options_.bot_delay_ms, [this] { computer_play(); });
    return;
  }
  Json hands = Json::array();
  for (const auto& record : records_) hands.push_back(cards_json(record.hand));
  send_presence(seat, notify("card.play", {{"saved_hands", hands}, {"trick", trick_json(trick_)}}));
  schedule(options_.play_timeout_ms, [this] {
    if (options_.play_timeout_ends_round)
      return end_round_early(notify("round.ended", {{"reason", "timeout"}}));
    // current_ is still the seat that was asked, so the move is chosen for the client as for a
    // computer.
    computer_play();
  });
}

void FakeTable::computer_play() { accept_play(current_, computer_choice(current_)); }

// Chooses without changing the table. On an empty trick the cards are a lead, and a flush lead
// that fails the check is replaced by the cards the check returns. A follow must not outnumber the
// lead: three cards after a lead of two are cut to the first two.
Cards FakeTable::computer_choice(int seat) const {
  const rulewright::RuleBasedBot bot(records_[static_cast<std::size_t>(seat)]);
  Cards cards = bot.play(trick_);
  if (!trick_.empty()) {
    if (cards.size() > trick_.front().second.size()) cards.resize(trick_.front().second.size());
    return cards;
  }
  const auto pattern = rulewright::detect_pattern(cards, trump_suit_, TRUMP_RANK);
  if (rulewright::is_flush_pattern(pattern)) {
    std::vector<Cards> hands;
    for (const auto& r : records_) hands.push_back(r.hand);
    auto check =
        rulewright::is_valid_flush_lead(pattern, cards, seat, hands, trump_suit_, TRUMP_RANK);
    if (check.message != rulewright::FLUSH_SUCCESS) cards = std::move(check.cards);
  }
  return cards;
}

// Checks nothing, so the caller must pass valid cards for the seat in turn. Then it asks the next
// seat, with 0 following 3, or closes the trick after the fourth play.
void FakeTable::accept_play(int seat, const Cards& cards) {
  auto& record = records_[static_cast<std::size_t>(seat)];
  remove_each_once(record.hand, cards);
  trick_.emplace_back(seat, cards);
  send_table(
      notify("card.played",
             {{"player", seat}, {"trick_leader", leader_}, {"played_cards", cards_json(cards)}}));
  const Card called_card(TRUMP_RANK, *called_suit_);
  // When the host has a partner, the host playing the called card reveals nothing; the partner
  // must play it. A host who defends alone is revealed by it.
  if (!partner_revealed_ && count_of(cards, called_card) > 0 && contains(defense_, seat) &&
      (seat != *host_ || is_1v3_)) {
    partner_revealed_ = true;
    send_table(notify("partner.revealed",
                      {{"player", seat}, {"is_1v3", is_1v3_}, {"host_player", *host_}}));
  }
  if (trick_.size() < SEATS) {
    current_ = (current_ + 1) % SEATS;
    ask_play();
  } else {
    finish_trick();
  }
}

void FakeTable::finish_trick() {
  const int winner = rulewright::get_winner(trick_, trump_suit_, TRUMP_RANK);
  const int points = rulewright::calculate_score(trick_);
  seat_points_[static_cast<std::size_t>(winner)] += points;
  // Counted from the first trick, before the partner is known, so the first score.total already
  // includes earlier tricks.
  if (contains(attack_, winner)) attack_points_ += points;
  ++tricks_done_;
  if (partner_revealed_) {
    send_table(notify("score.total", {{"total_attack_score", attack_points_}}));
  } else {
    send_table(notify("score.update", {{"scores", seat_points_}}));
  }
  // Must be set before end_round, which takes leader_ as the winner of the last trick. trick_ also
  // stays filled until start_trick, because end_round reads the length of its lead.
  leader_ = winner;
  if (records_[0].hand.empty()) return end_round("finished");
  start_trick();
}

// The buried cards enter the total only when an attacker won the last trick, together with the
// number of cards that trick was led with.
void FakeTable::end_round(const std::string& reason) {
  std::int64_t total = attack_points_;
  if (contains(attack_, leader_)) {
    const int bottom_points = rulewright::calculate_score({{leader_, bottom_}});
    const int lead_length = static_cast<int>(trick_.front().second.size());
    total = rulewright::calculate_total_score(attack_points_, bottom_points, lead_length);
  }
  send_table(notify("show.bottom", {{"bottom_cards", cards_json(bottom_)}}));
  send_table(notify("score.total", {{"total_attack_score", total}}));
  send_table(notify("round.winner", {{"host_wins", total < WINNING_SCORE}}));
  for (int s = 0; s < SEATS; ++s) {
    const bool attacker = contains(attack_, s);
    // At a total of 80 an attacker gets true == true and a defender false == true; at 75 the
    // results swap.
    send_presence(s, notify("round.result", {{"is_winner", attacker == (total >= WINNING_SCORE)},
                                             {"is_1v3", is_1v3_},
                                             {"total_attack_score", total},
                                             {"num_user", client_count()}}));
  }
  end_round_early(notify("round.ended", {{"reason", reason}}));
}

// Last step of normal and early ends alike. Clearing the pending step keeps a move or time-out of
// this round from running after it; records_ and bottom_ keep their contents until the next
// start_round.
void FakeTable::end_round_early(Json frame) {
  phase_ = Phase::idle;
  clear_pending();
  burier_.reset();
  asked_anti_seat_.reset();
  send_table(std::move(frame));
}

}  // namespace testsupport
