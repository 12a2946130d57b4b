/*
 * Lets a test run a round without a table, a person or long real waits. RecordingView logs the
 * round's calls as text and keeps the latest buttons, labels and hand, under one mutex because the
 * round's thread writes while the test reads. AutoHumanSeat answers for the user by the computer
 * player's rules, and AutoSeats makes such seats and gives the newest to the test.
 * round_at_third_trick builds a saved state to start from. RoundPump moves the virtual clock to
 * the moment the round's thread is due to wake, looking at the test's condition on the way.
 */
#include <tarnwick/game/tests/round_testing.h>

#include <rulewright/bot/rule_based_bot.h>
#include <rulewright/rules/bottom.h>
#include <rulewright/rules/card.h>
#include <rulewright/rules/deck.h>
#include <rulewright/rules/scoring.h>
#include <rulewright/rules/trick_winner.h>
#include <tarnlog/text_form.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace tarnwick::game::testing {

namespace {

std::string cards_text(const rulewright::Cards& cards) { return tarnlog::repr(cards); }

// An absent suit is logged as "None", which keeps it apart from an empty string.
std::string opt_text(const std::optional<std::string>& s) { return s ? *s : "None"; }

std::string slot_name(shell::SoundSlot slot) {
  // Indexed by the enum's value, so the order here must follow SoundSlot's, and a new slot needs
  // its name at the same position.
  static const char* const names[] = {
      "bg_music",   "sound_deal_cards", "sound_call",    "sound_anti_call", "sound_won",
      "sound_lost", "sound_level_up",   "sound_tractor", "sound_flush",     "sound_play_card"};
  return names[static_cast<std::size_t>(slot)];
}

}  // namespace

// Takes the mutex itself. The mutex is not recursive, so a caller must have released it before
// calling this.
void RecordingView::add(std::string name, double delay, std::string args) {
  std::lock_guard lock(mutex_);
  calls_.push_back({std::move(name), delay, std::move(args)});
}

std::vector<ViewCall> RecordingView::calls() const {
  std::lock_guard lock(mutex_);
  // The copy is made under the lock, so a test can walk through it while the round's thread goes
  // on adding calls.
  return calls_;
}

std::vector<std::string> RecordingView::names() const {
  std::vector<std::string> out;
  // calls() runs once and its copy lives until the loop ends, so the names come from one moment of
  // the log.
  for (const ViewCall& c : calls()) out.push_back(c.name);
  return out;
}

std::vector<std::string> RecordingView::messages() const {
  std::vector<std::string> out;
  for (const ViewCall& c : calls())
    if (c.name == "set_message") out.push_back(c.args);
  return out;
}

std::size_t RecordingView::count(const std::string& name) const {
  const auto all = names();
  return static_cast<std::size_t>(std::count(all.begin(), all.end(), name));
}

bool RecordingView::disabled(TableButton button) const {
  std::lock_guard lock(mutex_);
  // A button never written counts as enabled; an index outside the ten slots throws from at().
  return buttons_.at(static_cast<std::size_t>(button)).value_or(false);
}

std::string RecordingView::host_label(int seat) const {
  std::lock_guard lock(mutex_);
  return host_labels_.at(static_cast<std::size_t>(seat));
}

rulewright::Cards RecordingView::last_hand() const {
  std::lock_guard lock(mutex_);
  return last_hand_;
}

std::optional<RecordsUpdate> RecordingView::records_update() const {
  std::lock_guard lock(mutex_);
  return records_update_;
}

void RecordingView::clear() {
  std::lock_guard lock(mutex_);
  // Empties the log alone: button states, host labels, the last hand and the records update stay,
  // so a test can still read what was set before the clear.
  calls_.clear();
}

void RecordingView::clear_host_label(double delay, bool is_multi) {
  add("clear_host_label", delay, is_multi ? "multi" : "");
}
void RecordingView::clear_trick_display(double delay) { add("clear_trick_display", delay); }
void RecordingView::clear_bottom_box(double delay) { add("clear_bottom_box", delay); }
void RecordingView::update_bottom_display(double delay, int show_bottom,
                                          const rulewright::Cards& bottom_cards) {
  add("update_bottom_display", delay, std::to_string(show_bottom) + " " + cards_text(bottom_cards));
}
void RecordingView::update_hand_display(double delay, const rulewright::Cards& hand) {
  {
    // The inner block frees the mutex before add() locks it again; without it the thread would
    // deadlock on itself. The other methods that keep a latest value do the same.
    std::lock_guard lock(mutex_);
    last_hand_ = hand;
  }
  add("update_hand_display", delay, std::to_string(hand.size()));
}
void RecordingView::update_host_label(double delay, int host_player) {
  add("update_host_label", delay, std::to_string(host_player));
}
void RecordingView::update_trump_display(double delay, bool show_called, bool show_trump,
                                         const std::optional<std::string>& called_suit,
                                         const std::optional<std::string>& trump_suit) {
  // The text holds the two flags first and then the two suits, parted by single spaces.
  add("update_trump_display", delay,
      tarnlog::repr(show_called) + " " + tarnlog::repr(show_trump) + " " + opt_text(called_suit) +
          " " + opt_text(trump_suit));
}
void RecordingView::update_trick_display(double delay, const rulewright::Trick& trick,
                                         int player_id, std::optional<rulewright::Card> called_card,
                                         std::optional<int> card_status) {
  std::string args = std::to_string(player_id);
  // The third field depends on the kind of call: a called card is logged with its status, a trick
  // with its number of plays. A caller that passes a card must pass a status too, since the status
  // is read unchecked.
  if (called_card)
    args += " " + tarnlog::repr(*called_card) + " " + std::to_string(*card_status);
  else
    args += " " + std::to_string(trick.size());
  add("update_trick_display", delay, args);
}
void RecordingView::animate_pickup_bottom(double delay, int player_id, double duration,
                                          const std::string& t_mode) {
  add("animate_pickup_bottom", delay,
      std::to_string(player_id) + " " + tarnlog::repr(duration) + " " + t_mode);
}
void RecordingView::animate_assign_bottom(double delay, int player_id) {
  add("animate_assign_bottom", delay, std::to_string(player_id));
}
void RecordingView::set_message(const std::string& text) { add("set_message", -1, text); }
void RecordingView::set_disabled(TableButton button, bool disabled) {
  {
    std::lock_guard lock(mutex_);
    buttons_.at(static_cast<std::size_t>(button)) = disabled;
  }
  add("set_disabled", -1, std::to_string(static_cast<int>(button)) + " " + tarnlog::repr(disabled));
}
void RecordingView::set_calling_disabled(int index, bool disabled) {
  add("set_calling_disabled", -1, std::to_string(index) + " " + tarnlog::repr(disabled));
}
void RecordingView::set_host_label(int seat, const std::string& text) {
  {
    std::lock_guard lock(mutex_);
    host_labels_.at(static_cast<std::size_t>(seat)) = text;
  }
  add("set_host_label", -1, std::to_string(seat) + " " + text);
}
void RecordingView::update_score_display(int score) {
  add("update_score_display", -1, std::to_string(score));
}
void RecordingView::update_player_score(const std::array<int, 4>& scores, bool clear_score,
                                        std::optional<int>, std::optional<int>) {
  // The two unnamed optional arguments are left out of the log, so a test cannot tell their values
  // from it.
  add("update_player_score", -1, tarnlog::repr(scores) + " " + tarnlog::repr(clear_score));
}
void RecordingView::replay_tricks(const std::vector<rulewright::Trick>& tricks,
                                  const std::optional<rulewright::Trick>& trick_in_progress,
                                  RoundPacer& pacer) {
  add("replay_tricks", -1,
      std::to_string(tricks.size()) + " " +
          (trick_in_progress ? std::to_string(trick_in_progress->size()) : std::string("None")));
  // One second a play, as the table's replay takes.
  std::size_t plays = trick_in_progress ? trick_in_progress->size() : 0;
  // Two finished tricks of four plays and one play in progress make 4 + 4 + 1 = 9 sleeps of one
  // second.
  for (const auto& t : tricks) plays += t.size();
  for (std::size_t i = 0; i < plays; ++i)
    if (!pacer.sleep(1)) return;
}
bool RecordingView::sound_loaded(shell::SoundSlot) { return sounds_loaded; }
void RecordingView::play_sound(shell::SoundSlot slot) { add("play_sound", -1, slot_name(slot)); }
void RecordingView::stop_sound(shell::SoundSlot slot) { add("stop_sound", -1, slot_name(slot)); }
void RecordingView::set_sound_loop(shell::SoundSlot slot, bool on) {
  add("set_sound_loop", -1, slot_name(slot) + " " + tarnlog::repr(on));
}
void RecordingView::open_records_popup(double delay, bool is_in_winning_team) {
  add("open_records_popup", delay, tarnlog::repr(is_in_winning_team));
}
void RecordingView::update_player_records(const RoundRecordsInput& input,
                                          std::function<void(RecordsUpdate)> done) {
  add("update_player_records", -1,
      tarnlog::repr(input.is_in_winning_team) + " " + tarnlog::repr(input.is_1v3) + " " +
          std::to_string(input.total_score) + " " +
          tarnlog::repr(input.server_records.has_value()));
  // The round counted as won or lost; the awards themselves are the dashboard's, tested there.
  app_.player_records.with([won = input.is_in_winning_team](shell::PlayerRecords& r) {
    // Both branches name a field of r, so the increment changes the record itself and not a copy.
    ++(won ? r.total_winning_rounds : r.total_losing_rounds);
  });
  const RecordsUpdate update{false, false};
  {
    // Stored before done() runs, so whatever done() sets off can already read it through
    // records_update().
    std::lock_guard lock(mutex_);
    records_update_ = update;
  }
  // Runs on the calling thread, before this method returns and with the mutex free, so the
  // callback may call the view again.
  done(update);
}
void RecordingView::update_records_popup(double delay, RecordsUpdate update) {
  add("update_records_popup", delay,
      tarnlog::repr(update.is_level_up) + " " + tarnlog::repr(update.is_title_level_up));
}
void RecordingView::show_level_up_img(double delay, bool show) {
  add("show_level_up_img", delay, tarnlog::repr(show));
}
void RecordingView::show_title_up_img(double delay, bool show) {
  add("show_title_up_img", delay, tarnlog::repr(show));
}
void RecordingView::open_warning_popup(double delay, const std::string& title,
                                       const std::string& message, bool disable_button) {
  add("open_warning_popup", delay, title + "|" + message + "|" + tarnlog::repr(disable_button));
}
void RecordingView::open_login_popup(double delay) { add("open_login_popup", delay); }

void RecordingView::after_records_popup(std::function<void()> then) {
  add("after_records_popup", 0);
  then();
}

AutoHumanSeat::AutoHumanSeat(int player_id, rulewright::TrumpSuit trump_suit,
                             rulewright::TrumpRank trump_rank, shell::AppState& app)
    : record_(player_id, trump_suit, trump_rank), app_(app) {}

rulewright::Cards AutoHumanSeat::play(const rulewright::Trick& trick, RoundPacer& pacer) {
  // Counted before any wait, so a test can see that the turn has begun while the seat is still
  // holding it.
  ++turns;
  if (hold_turns) {
    // The condition never holds, so nothing but the pacer can end this wait. The empty cards
    // returned afterwards are not a play.
    pacer.wait_until([] { return false; });
    return {};
  }
  // A short pause on the virtual clock before the play; when the sleep reports false, the turn is
  // given up with no cards.
  if (!pacer.sleep(0.1)) return {};
  // The bot is built anew for each play, from the record as it stands now.
  return rulewright::RuleBasedBot(record_).play(trick);
}

void AutoHumanSeat::begin_burial() {
  std::lock_guard lock(mutex_);
  // Restarts the looks and the choice but leaves selected_ as it is; end_burial() is what empties
  // it.
  burial_ready_ = false;
  burial_looks_ = 0;
}

// Polled by the round until it returns true. Calls one to three after begin_burial() return false,
// the fourth makes the choice, and later calls return true without choosing again, so the
// selection stays fixed.
bool AutoHumanSeat::ready_to_assign_bottom() {
  // Tested before the looks are counted, so a held burial uses none of them up. The flag is atomic
  // and needs no lock.
  if (hold_burial) return false;
  std::lock_guard lock(mutex_);
  // The "user" takes a few looks at the hand before choosing.
  if (!burial_ready_ && ++burial_looks_ < 4) return false;
  if (!burial_ready_) {
    // The "user" chooses as a computer host would, keeping both called cards.
    const std::optional<std::string> called = app_.round.get().called_suit;
    // A scripted burial is taken exactly as the test gave it; otherwise the cards to bury are the
    // second part of what discard_bottom returns.
    selected_ = scripted_burial ? *scripted_burial
                                : rulewright::discard_bottom(record_.hand, record_.trump_suit,
                                                             record_.trump_rank)
                                      .second;
    // A first choice holding both copies of the called card is thrown away and made again with the
    // called suit passed in. With one copy or none it stands. Scripted cards skip this step, so a
    // test can bury both on purpose.
    if (called &&
        std::count(selected_.begin(), selected_.end(),
                   rulewright::Card(rulewright::LEAD_RANK, *called)) == 2 &&
        !scripted_burial) {
      selected_ = rulewright::discard_bottom(record_.hand, record_.trump_suit, record_.trump_rank,
                                             true, *called)
                      .second;
    }
    burial_ready_ = true;
  }
  return burial_ready_;
}

std::size_t AutoHumanSeat::selected_count() {
  std::lock_guard lock(mutex_);
  return selected_.size();
}

rulewright::Cards AutoHumanSeat::buried_cards() {
  std::lock_guard lock(mutex_);
  // Returns a copy and keeps the selection, so asking twice gives the same cards until they are
  // cleared.
  return selected_;
}

void AutoHumanSeat::end_burial() {
  // Both calls lock the mutex themselves, so it must not be held here.
  clear_selected_cards();
  begin_burial();
}

void AutoHumanSeat::clear_selected_cards() {
  std::lock_guard lock(mutex_);
  selected_.clear();
}

std::string AutoHumanSeat::take_burial_refusal() {
  std::lock_guard lock(mutex_);
  // Hands the text over and empties it in one step under the lock, so a refusal is given out once
  // and the next call returns an empty string.
  return std::exchange(burial_refusal_, {});
}

void AutoHumanSeat::refuse_burial(std::string text) {
  std::lock_guard lock(mutex_);
  burial_refusal_ = std::move(text);
}

HumanSeatFactory AutoSeats::factory() {
  // The factory keeps a pointer to this AutoSeats, which must therefore outlive every use of the
  // factory.
  return [this](int player_id, rulewright::TrumpSuit trump_suit, rulewright::TrumpRank trump_rank) {
    auto seat = std::make_shared<AutoHumanSeat>(player_id, trump_suit, trump_rank, app);
    // The flags are copied when the seat is made. To release a seat that already holds, change the
    // flag on the seat from newest().
    seat->hold_turns = hold_turns;
    seat->hold_burial = hold_burial;
    std::lock_guard lock(mutex_);
    // The test and the round share the seat, so it stays valid for the test after the round lets
    // go of it.
    newest_ = seat;
    return seat;
  };
}

std::shared_ptr<AutoHumanSeat> AutoSeats::newest() const {
  std::lock_guard lock(mutex_);
  return newest_;
}

// A round at the head of its third trick: two tricks of single leads have been played.
shell::RoundState round_at_third_trick() {
  rulewright::Cards deck = rulewright::create_deck(2);
  shell::RoundState r;
  r.is_called = true;
  r.called_suit = "♥";
  r.host_player = 1;
  r.trump_suit = "♥";
  // Two decks make 108 cards: 0 to 7 are the bottom, 8 to 15 the two tricks, and the other 92 are
  // the hands, so every card is used exactly once.
  r.bottom_cards.assign(deck.begin(), deck.begin() + 8);
  r.trick_history = {{{1, {deck[8]}}, {2, {deck[9]}}, {3, {deck[10]}}, {0, {deck[11]}}},
                     {{2, {deck[12]}}, {3, {deck[13]}}, {0, {deck[14]}}, {1, {deck[15]}}}};
  std::array<rulewright::Cards, 4> hands;
  // Card 16 goes to seat 0, card 17 to seat 1 and so on, which leaves 92 / 4 = 23 cards in each
  // hand.
  for (std::size_t k = 16; k < deck.size(); ++k) hands[k % 4].push_back(deck[k]);
  r.saved_hands = hands;
  // Each trick's points with its winner, as a round keeps them.
  for (const rulewright::Trick& trick : r.trick_history)
    r.saved_scores[static_cast<std::size_t>(
        rulewright::get_winner(trick, rulewright::TrumpSuit(r.trump_suit), r.trump_rank))] +=
        rulewright::calculate_score(trick);
  // Listed by seat: 0 and 2 are partners, as are 1 and 3. The teams below must agree with this.
  r.saved_partners = {std::vector<int>{2}, std::vector<int>{3}, std::vector<int>{0},
                      std::vector<int>{1}};
  r.saved_teams = {std::vector<int>{1, 3}, std::vector<int>{0, 2}};
  r.saved_trick_winner = 2;
  r.suit_empty_players["♣"] = {3};
  return r;
}

// Tests the condition, then lets the round advance by one step, until the condition holds or time
// runs out. The limit is measured on the virtual clock, so it does not bound the real time spent.
bool RoundPump::until(const std::function<bool()>& done, double max_seconds) {
  const double start = clock_.now();
  int idle = 0;
  while (!done()) {
    if (clock_.now() - start > max_seconds) return false;
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
    // Fetched again on each pass because a round may start or end meanwhile; the shared pointer
    // keeps this one alive for the rest of the pass.
    const std::shared_ptr<RoundPacer> pacer = control_.pacer();
    if (pacer == nullptr) {
      // No round runs: the commands' steps (and the server's answers, by the wall clock) come.
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      // Without a round there is no wake time to aim for, so the clock creeps on in small steps.
      clock_.advance(0.02);
      continue;
    }
    // The sleep's number and its wake time are read before parked(), so the later comparison can
    // show that the thread has gone on to another sleep and that this wake time is out of date.
    const std::uint64_t sleep = pacer->sleeps();
    const double wake = pacer->wakes_at();
    if (pacer->parked()) {
      // What the thread did before it parked is seen now: look again before time moves on, and
      // only for the wait that was looked at. What it posted to the GUI thread before it parked
      // is handled first, or a message shown only for this wait would be missed.
      if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
      if (done()) return true;
      const double now = clock_.now();
      if (pacer->sleeps() != sleep || !pacer->parked()) continue;
      // A wake time already reached needs no move of the clock; the thread is given real time to
      // run below instead.
      if (wake > now + 1e-9) {
        // Up to just before the wake first, and look: the thread, woken, may at once post its
        // next step onto the clock while the same advance still runs, and what was shown only
        // for this wait would be written over before it was seen.
        const double before = wake - now - 1e-6;
        // With the clock at 5 and the wake at 6, it first goes to 5.999999, the condition is
        // tested, and then the last millionth is added.
        if (before > 0) {
          clock_.advance(before);
          if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
          if (done()) return true;
        }
        // The clock is read again because the step above may have moved it; using the old reading
        // would overshoot the wake.
        clock_.advance(wake - clock_.now());
        idle = 0;
        continue;
      }
    }
    // The thread works, or waits outside its pacer (an event of the user's seat, a server
    // call): after a moment without a park, the clock moves on to its next call.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    // It takes 21 passes of at least 50 microseconds each, about a millisecond of real time,
    // before the clock moves without a parked thread.
    if (++idle > 20) {
      idle = 0;
      if (done()) return true;
      const std::optional<double> due = clock_.next_due();
      const double now = clock_.now();
      // A call due in 0.03 seconds is reached exactly, one due in 5 seconds is approached by 0.1,
      // and with none ahead the step is 0.01. Small steps keep the clock from running far past a
      // thread that is still working.
      clock_.advance(due && *due > now ? std::min(*due - now, 0.1) : 0.01);
    }
  }
  return true;
}

bool RoundPump::to_end(double max_seconds) {
  const bool ended = until([this] { return !control_.running(); }, max_seconds);
  // Done after a timeout as well; the result still tells whether the thread ended within the
  // limit.
  clock_.advance(10);
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
  return ended;
}

}  // namespace tarnwick::game::testing
