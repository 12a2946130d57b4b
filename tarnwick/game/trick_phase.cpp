// The tricks: the preparation, the snapshot at each trick's head, the four plays, and each trick's
// resolution and scoring.
#include <tarnwick/game/game_snapshot.h>
#include <tarnwick/game/round_runner.h>
#include <tarnwick/game/trick_rules.h>

#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/scoring.h>
#include <rulewright/rules/trick_winner.h>
#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

namespace tarnwick::game {

using rulewright::Card;
using rulewright::Cards;
using rulewright::Trick;
using shell::SoundSlot;

namespace {

bool contains(const std::vector<int>& seats, int seat) {
  return std::find(seats.begin(), seats.end(), seat) != seats.end();
}

}  // namespace

// Must run before the first trick: play_one and after_play rely on the leading seat, the called
// card and the 1-v-3 flag set here.
void RoundRunner::prepare_tricks() {
  const shell::RoundState r = round();
  // The first lead goes to the saved trick winner if there is one, else to the host, else to seat
  // 0.
  trick_winner_ = r.saved_trick_winner.value_or(r.host_player.value_or(0));
  if (app_.game.get().tunables.NUM_TRICKS_TO_SHOW > 0)
    view_.set_disabled(TableButton::history, false);
  seats_.human->clear_ready_to_show_trick_history();
  // With no called suit, the first entry of SUITS fills in, so a card can be built in either case.
  called_card_ = Card(r.trump_rank, r.called_suit.value_or(std::string(rulewright::SUITS[0])));
  std::array<std::vector<int>, 4> partners;
  for (int seat = 0; seat < 4; ++seat)
    partners[static_cast<std::size_t>(seat)] = seats_[seat].partner_id;
  // A trump suit found in SUITS is left out and the others are plain. With no trump suit, or with
  // a joker as trump, all four stay plain.
  std::vector<std::string> non_trump_suits;
  for (std::string_view suit : rulewright::SUITS)
    if (!r.trump_suit || suit != *r.trump_suit) non_trump_suits.emplace_back(suit);
  with_round([&](shell::RoundState& s) {
    s.saved_partners = partners;
    s.saved_teams = {s.defense_team, s.attack_team};
    s.non_trump_suits = non_trump_suits;
  });
  TARN_LOG_DEBUG("Defense team: {}, Attack team: {}", tarnlog::text(r.defense_team),
                 tarnlog::text(r.attack_team));
  is_in_attack_team_ = contains(r.attack_team, 0);
  // True only when the user's seat 0 is the lone defender: a defense team of {0} gives true, while
  // {2} with seat 0 attacking gives false.
  is_1v3_ = r.defense_team.size() == 1 && !is_in_attack_team_;
  const rulewright::TrumpSuit trump_suit(r.trump_suit);
  // Sorting depends on the trump suit and rank, so it uses the values read from the round above.
  for (int seat = 0; seat < 4; ++seat)
    seats_[seat].hand = rulewright::sort_cards(seats_[seat].hand, trump_suit, r.trump_rank);
}

// The snapshot and its total score are taken within one with_round call, so both describe the same
// state. Nothing here can stop the round, hence the constant true.
bool RoundRunner::take_snapshot() {
  const std::string nickname = app_.settings.get().params.nickname().value_or("");
  // A clock supplied through the services takes precedence; without one the system clock gives the
  // Unix time in seconds.
  const std::int64_t now = services_.unix_seconds
                               ? services_.unix_seconds()
                               : std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
  with_round([&](shell::RoundState& r) {
    r.game_state = std::make_shared<const Snapshot>(build_game_state(r, nickname, now));
    r.game_state_total_score = r.total_attack_score;
  });
  return true;
}

// Plays the four seats in turn and returns false as soon as a pause or a play is stopped. A trick
// stopped before its fourth play is done never reaches finish_trick, so it is neither scored nor
// added to the history.
bool RoundRunner::play_trick() {
  Trick trick;
  // Shared by the four plays: empty for the lead, whose size fills it, and then the measure for
  // the three follows.
  std::optional<std::size_t> expected_count;
  // The play button opens with the user's own turn (the human seat's), not with the trick.
  view_.set_disabled(TableButton::auto_play, false);
  view_.set_message("");
  for (int i = 0; i < 4; ++i)
    if (!play_one(i, trick, expected_count)) return false;
  // Scoring comes before the pause, so a stop during that pause still leaves the finished trick in
  // the history.
  finish_trick(trick);
  if (!pacer_.sleep(1)) return false;
  view_.clear_trick_display(0.1);
  return true;
}

bool RoundRunner::play_one(int i, Trick& trick, std::optional<std::size_t>& expected_count) {
  // With seat 2 as the last winner, the order of play is 2, 3, 0, 1.
  const int player = (trick_winner_ + i) % 4;
  with_round([&](shell::RoundState& r) { r.current_player = player; });
  rulewright::PlayerRecord& seat = seats_[player];
  TARN_LOG_DEBUG("Player {} has {} cards.", player, seat.hand.size());
  // A request for the history waits through the user's own turn and is served before the next turn
  // of another seat. The flag is cleared after the replay, so one request gives one replay.
  if (player != 0 && seats_.human->ready_to_show_trick_history()) {
    const shell::RoundState r = round();
    const std::size_t n =
        num_tricks_to_replay(r.trick_history.size(), app_.game.get().tunables.num_tricks_chosen);
    // The latest n tricks, oldest first: with 5 finished and 3 chosen, those at indexes 2, 3 and
    // 4. As n never exceeds the history's size, the start iterator stays in range.
    const std::vector<Trick> shown(r.trick_history.end() - static_cast<std::ptrdiff_t>(n),
                                   r.trick_history.end());
    view_.replay_tricks(shown, trick, pacer_);
    if (!pacer_.sleep(2)) return false;
    view_.set_message("");
    seats_.human->clear_ready_to_show_trick_history();
    if (!pacer_.sleep(3)) return false;
  }
  TARN_LOG_DEBUG("Player {}'s hand before playing: {}", player, tarnlog::text(seat.hand));
  const shell::RoundState before = round();
  // The seat gets the voids recorded by all seats so far before it is asked for its play.
  seat.suit_empty_players = before.suit_empty_players;
  const Cards returned = seats_.play(player, trick, pacer_);
  TARN_LOG_DEBUG("Player {} played: {}", player, tarnlog::text(returned));
  // Checked before the cut and the removal below, so the cards returned by a stopped play are not
  // taken from the hand here.
  if (pacer_.stop_requested()) return false;
  // The play is cut to the lead's count before any card leaves the hand, and only cards the hand
  // holds enter the trick.
  const Cards cut = cut_to_count(returned, expected_count, player);
  Cards cards_played = take_played_cards(seat.hand, cut, player);
  if (cards_played.empty()) {
    // Nothing of the play was held: the computer player plays for the seat this once.
    TARN_LOG_ERROR("Player {} played no card of its hand; the computer plays for it.", player);
    std::optional<std::size_t> count = expected_count;
    cards_played = take_played_cards(
        seat.hand, cut_to_count(rulewright::RuleBasedBot(seat).play(trick), count, player), player);
  }
  if (player == 0) {
    seats_.human->clear_selected_cards();
    view_.update_hand_display(0.1, human_hand());
    const std::string flush_msg = seats_.human->take_flush_notice();
    // An empty notice is set too, which blanks the message line; the short pause follows only when
    // there is text to read.
    view_.set_message(flush_msg);
    if (!flush_msg.empty() && !pacer_.sleep(0.3)) return false;
  }
  const rulewright::TrumpSuit trump_suit(before.trump_suit);
  // An empty play is marked invalid here and never reaches detect_pattern.
  const std::string_view pattern =
      cards_played.empty()
          ? rulewright::PATTERN_INVALID
          : rulewright::detect_pattern(cards_played, trump_suit, before.trump_rank);
  if (sound_effect_on()) {
    if (rulewright::is_flush_pattern(pattern)) {
      // Only a flush that leads the trick has a sound; a follower's flush plays none, not even the
      // ordinary card sound.
      if (i == 0 && view_.sound_loaded(SoundSlot::sound_flush))
        view_.play_sound(SoundSlot::sound_flush);
    } else if (pattern == rulewright::PATTERN_TRACTOR) {
      sound(SoundSlot::sound_tractor);
    } else {
      sound(SoundSlot::sound_play_card);
    }
  }
  // The update is made on a copy and then stored in both the seat's record and the round, from
  // which the next seat takes its own copy. The lead is skipped, since it cannot fail to follow
  // itself.
  rulewright::SuitEmptyPlayers voids = seat.suit_empty_players;
  if (i > 0)
    record_void(voids, trick, player, cards_played, trump_suit, before.trump_rank,
                before.non_trump_suits);
  seat.suit_empty_players = voids;
  with_round([&](shell::RoundState& r) { r.suit_empty_players = voids; });
  trick.emplace_back(player, cards_played);
  after_play(trick, player, cards_played);
  return pacer_.sleep(1);
}

// Publishes the trick so far and redraws it, then looks for a reveal. It must run after the played
// cards have left the hand, because the lone host's reveal depends on what the hand still holds.
void RoundRunner::after_play(const Trick& trick, int player, const Cards& cards_played) {
  with_round([&](shell::RoundState& r) { r.trick_in_progress = trick; });
  view_.update_trick_display(0.1, trick, player);
  if (player == 0) view_.update_hand_display(0.1, human_hand());
  const shell::RoundState r = round();
  // The reveal happens once a round; later copies of the called card change nothing.
  if (r.is_partner_revealed) return;
  const int host_seat = r.host_player.value_or(0);
  const std::string called = tarnlog::repr(called_card_);
  switch (
      partner_reveal(cards_played, called_card_, player, host_seat, is_1v3_, seats_[player].hand)) {
    case PartnerReveal::none:
      return;
    case PartnerReveal::both_called_cards:
      TARN_LOG_INFO("Player {} revealed both called cards {}, 1-v-3", player, called);
      break;
    case PartnerReveal::partner:
      TARN_LOG_INFO("Player {} revealed the called card {}, partner revealed", player, called);
      break;
    case PartnerReveal::second_called_card:
      TARN_LOG_INFO("Player {} revealed the second called card {}, 1-v-3", host_seat, called);
      break;
  }
  // From here on, finish_trick also draws the attack total and the partner labels.
  with_round([](shell::RoundState& s) { s.is_partner_revealed = true; });
  view_.set_message(text("partner_revealed_message"));
}

// Scores the four plays and makes the winner the next leader through trick_winner_.
void RoundRunner::finish_trick(const Trick& trick) {
  const shell::RoundState r = round();
  const int score = rulewright::calculate_score(trick);
  const int winner =
      rulewright::get_winner(trick, rulewright::TrumpSuit(r.trump_suit), r.trump_rank);
  // Added before the scores are copied below, so the saved scores include this trick.
  seats_[winner].score += score;
  trick_winner_ = winner;
  std::array<int, 4> scores{};
  std::array<Cards, 4> hands;
  for (int seat = 0; seat < 4; ++seat) {
    scores[static_cast<std::size_t>(seat)] = seats_[seat].score;
    hands[static_cast<std::size_t>(seat)] = seats_[seat].hand;
  }
  // History, total and saved values change in one step, so a reader of the round does not find the
  // trick both finished and in progress. A trick worth 20 won by the defense leaves the attack
  // total as it was.
  with_round([&](shell::RoundState& s) {
    s.trick_history.push_back(trick);
    s.trick_in_progress.clear();
    if (contains(s.attack_team, winner)) s.total_attack_score += score;
    s.saved_scores = scores;
    s.saved_hands = hands;
    s.saved_trick_winner = winner;
  });
  // Read again because the copy at the top still has the total from before this trick.
  const shell::RoundState after = round();
  if (after.is_partner_revealed) {
    view_.update_score_display(after.total_attack_score);
    view_.update_player_score(scores, true, after.host_player, after.host_partner);
    show_partner_labels();
  } else {
    // Before the reveal, the seats' scores are updated but the attack total is not drawn.
    view_.update_player_score(scores, false, after.host_player, after.host_partner);
  }
}

}  // namespace tarnwick::game
