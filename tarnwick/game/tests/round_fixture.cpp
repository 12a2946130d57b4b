/*
 * Records the table's calls as lines of text and runs a round's body on its own thread while the
 * test's thread moves the virtual clock. The body calls the view's overrides, which pass their
 * lines through add() under a lock; the test reads copies of them. A test calls start() once,
 * steps the time with run_for() and ends with finish(), and the destructor stops and joins
 * whatever is left.
 */
#include <tarnwick/game/tests/round_fixture.h>
#include <testsupport/cards/card_notation.h>

#include <chrono>

namespace game_test {

using tarnwick::game::TableButton;

namespace {

std::string button_name(TableButton b) {
  // There is no default label, so a compiler can warn when an enumerator is missing; the "?" at
  // the end covers a value without a case.
  switch (b) {
    case TableButton::play:
      return "play";
    case TableButton::assign:
      return "assign";
    case TableButton::reselect:
      return "reselect";
    case TableButton::save:
      return "save";
    case TableButton::load:
      return "load";
    case TableButton::history:
      return "history";
    case TableButton::auto_play:
      return "auto_play";
    case TableButton::new_game:
      return "new_game";
    case TableButton::login:
      return "login";
    case TableButton::help:
      return "help";
    case TableButton::start:
      return "start";
    case TableButton::leave:
      return "leave";
    case TableButton::dashboard:
      return "dashboard";
    case TableButton::friends:
      return "friends";
  }
  return "?";
}

}  // namespace

std::vector<std::string> RecordingView::lines() const {
  // The copy is made under the lock, so the caller can walk through it while the round keeps
  // adding lines.
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> RecordingView::lines_starting(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& l : lines())
    if (l.starts_with(prefix)) out.push_back(l);
  return out;
}

std::string RecordingView::last_message() const {
  const auto messages = lines_starting("message ");
  // "message " is 8 characters long, so "message Your turn" gives "Your turn". An empty result
  // means either no message so far or an empty one.
  return messages.empty() ? std::string() : messages.back().substr(8);
}

void RecordingView::clear() {
  std::lock_guard lock(mutex_);
  // Empties the recorded lines only; the selection count stays.
  lines_.clear();
}

void RecordingView::add(std::string line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
}

void RecordingView::set_message(const std::string& text) { add("message " + text); }
void RecordingView::set_button_disabled(TableButton b, bool disabled) {
  add("button " + button_name(b) + (disabled ? " disabled" : " enabled"));
}
void RecordingView::set_button_text(TableButton b, const std::string& text) {
  add("text " + button_name(b) + " " + text);
}
void RecordingView::set_calling_button_disabled(int suit_ind, bool disabled) {
  add("calling " + std::to_string(suit_ind) + (disabled ? " disabled" : " enabled"));
}
void RecordingView::play_sound(tarnwick::shell::SoundSlot slot) {
  using tarnwick::shell::SoundSlot;
  add(slot == SoundSlot::sound_anti_call   ? "sound anti_call"
      : slot == SoundSlot::sound_play_card ? "sound play_card"
                                           : "sound other");
}
void RecordingView::clear_host_label(bool is_multi) {
  // The first piece is made a std::string because two character pointers cannot be joined with +.
  add(std::string("clear_host_label") + (is_multi ? " multi" : ""));
}
void RecordingView::set_seat_label(tarnwick::game::PlayerNo seat, const std::string& text) {
  add("seat_label " + std::to_string(seat.number()) + " " + text);
}
void RecordingView::clear_trick_display() { add("clear_tricks"); }
void RecordingView::clear_bottom_area() { add("clear_bottom"); }
void RecordingView::update_bottom_display(int show_bottom, const rulewright::Cards&) {
  add("bottom " + std::to_string(show_bottom));
}
void RecordingView::update_hand_display(const rulewright::Cards&,
                                        const tarnwick::game::CardOrder&) {
  add("hand");
}
void RecordingView::update_host_label(std::optional<tarnwick::game::PlayerNo>) {
  add("host_label");
}
void RecordingView::update_trump_display(bool show_called, bool show_trump,
                                         const std::optional<std::string>&,
                                         const std::optional<std::string>&) {
  add(std::string("trump_display") + (show_called ? " called" : "") + (show_trump ? " trump" : ""));
}
void RecordingView::update_trick_display(const rulewright::Trick& trick,
                                         tarnwick::game::PlayerNo player_id,
                                         std::optional<rulewright::Card> called_card,
                                         std::optional<int> card_status,
                                         const tarnwick::game::CardOrder&) {
  // The line has two forms. With a called card it gives the card and its status, or "none" without
  // one. Otherwise it gives the size of the trick: seat 2 with three plays becomes "trick 2 of 3".
  std::string line = "trick " + std::to_string(player_id.number());
  if (called_card) {
    // Appended piece by piece: g++ -O3 takes `"text" + std::string` for an overlapping copy.
    line.append(" ").append(testsupport::notation({*called_card})).append(" status ");
    line += card_status ? std::to_string(*card_status) : "none";
  } else {
    line += " of " + std::to_string(trick.size());
  }
  add(line);
}
void RecordingView::update_score_display(int score) { add("score " + std::to_string(score)); }
void RecordingView::update_player_score(std::optional<std::array<int, 4>>, bool clear_score,
                                        std::optional<tarnwick::game::PlayerNo>,
                                        std::optional<tarnwick::game::PlayerNo>) {
  add(std::string("player_score") + (clear_score ? " clear" : ""));
}
void RecordingView::animate_pickup_bottom(tarnwick::game::PlayerNo player_id, double,
                                          tarnwick::game::Transition) {
  add("pickup " + std::to_string(player_id.number()));
}
void RecordingView::animate_assign_bottom(tarnwick::game::PlayerNo player_id) {
  add("bury " + std::to_string(player_id.number()));
}

// Holds references, so the clock and the view must outlive this object.
RoundThread::RoundThread(testsupport::VirtualClock& clock, RecordingView& view)
    : clock_(clock), view_(view) {}

RoundThread::~RoundThread() {
  // The stop comes before the join: a body still waiting on the clock would otherwise block the
  // join, since nobody moves the time any more.
  stop_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void RoundThread::start(std::function<void(const tarnwick::game::RoundControl&)> body) {
  // The flag is set after the body returns and is not reset, so one object serves one round.
  // Starting again while the thread is unjoined would end the program, as would an exception
  // leaving the body.
  thread_ = std::thread([this, body = std::move(body)] {
    body(control());
    done_ = true;
  });
}

tarnwick::game::RoundControl RoundThread::control() {
  return tarnwick::game::RoundControl{stop_.get_token(), &view_};
}

bool RoundThread::run_for(double seconds, const std::function<bool()>& ready) {
  const double until = clock_.now() + seconds;
  // A limit in real time, for a thread that neither waits on the clock nor ends; without it the
  // loop would spin forever.
  const auto wall_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    // Tested before the clock moves, so a condition that already holds costs no virtual time.
    if (ready && ready()) return true;
    const auto due = clock_.next_due();
    // No wait is pending: the thread is still working or has ended. The clock stands still
    // meanwhile, so the loop sleeps briefly in real time and looks again.
    if (!due) {
      if (done() || std::chrono::steady_clock::now() > wall_deadline) return !ready || ready();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      continue;
    }
    // The small margin absorbs rounding, so a wait due right at the end still runs. From 10 with 2
    // seconds to go, a wait due at 12 is served; for one due at 12.5 the clock stops at 12.
    if (*due > until + 1e-9) {
      clock_.advance(until - clock_.now());
      return !ready || ready();
    }
    // Goes exactly to the next due time, so `ready` is tested again between one wait and the next.
    clock_.advance(*due - clock_.now());
  }
}

bool RoundThread::finish(double seconds) {
  // The result is ignored because the thread may still end in the real-time loop below; done()
  // decides at the end.
  run_for(seconds, [this] { return done(); });
  // A stopped thread winds down without the clock.
  const auto wall_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < wall_deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  // Joins only a thread that has ended, so a hung one makes this return false instead of blocking
  // the test here.
  if (thread_.joinable() && done()) thread_.join();
  return done();
}

void RecordingView::set_user_seat(std::shared_ptr<tarnwick::game::HumanPlayer>) {}
void RecordingView::open_turn(const tarnwick::game::UserTurn&) {}
void RecordingView::close_turn() {}
// Reads the atomic count, which a test can set while the round's thread is asking.
std::size_t RecordingView::selection_size() const { return selected; }
void RecordingView::clear_selection() { selected = 0; }

}  // namespace game_test
