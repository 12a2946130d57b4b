/*
 * Checks a recorded round in two separate passes. check_round_order tests each frame's keys, then
 * walks a Cursor through the order of a round and returns the first mismatch as text.
 * round_figures replays the same frames through the rules library to get totals that can be
 * compared with the reported ones. It reads keys without checking that they exist, so the frames
 * should have passed check_round_order first.
 */
#include "table_round_check.h"

#include <testsupport/fakeserver/fake_table.h>

#include <rulewright/rules/rules.h>

#include <algorithm>
#include <map>

namespace testsupport {

using Json = nlohmann::ordered_json;

namespace {

// The payload keys of each event, after "type" and "event".
const std::map<std::string, std::vector<std::string>>& event_keys() {
  static const std::map<std::string, std::vector<std::string>> keys = {
      {"table.started", {}},
      {"deal.started", {}},
      {"card.called", {"called_suit", "host_player", "nickname"}},
      {"card.assigned", {"called_suit", "host_player", "nickname"}},
      {"deal.finished", {"host_player"}},
      {"card.bottom", {"host_player"}},
      {"anti_call.waiting", {}},
      {"anti_call.called", {"player", "anti_called_trump", "nickname"}},
      {"anti_call.none", {}},
      {"called_card.reveal", {"called_suit", "trump_suit", "host_player"}},
      {"trick.started", {}},
      {"card.played", {"player", "trick_leader", "played_cards"}},
      {"partner.revealed", {"player", "is_1v3", "host_player"}},
      {"score.update", {"scores"}},
      {"score.total", {"total_attack_score"}},
      {"show.bottom", {"bottom_cards"}},
      {"round.winner", {"host_wins"}},
      {"round.ended", {"reason"}},
  };
  return keys;
}

std::string check_keys(const Json& frame) {
  const std::string event = frame.value("event", "");
  const auto it = event_keys().find(event);
  if (it == event_keys().end()) return "unexpected event " + event;
  // ordered_json keeps the keys in their order of insertion, so comparing the lists catches a
  // missing, extra or misplaced key. A "score.update" must hold type, event, scores, in that
  // order.
  std::vector<std::string> want = {"type", "event"};
  want.insert(want.end(), it->second.begin(), it->second.end());
  std::vector<std::string> got;
  for (const auto& [key, value] : frame.items()) got.push_back(key);
  if (got != want) return "keys of " + event + ": " + frame.dump();
  return "";
}

// A read position over the frames, which it refers to and does not copy, so they must outlive it.
// It moves only when the event matches; after a failure it still points at the offending frame.
// Past the end peek() gives "<end>", which makes a round cut short an ordinary mismatch.
class Cursor {
 public:
  explicit Cursor(const std::vector<Json>& frames) : frames_(frames) {}
  std::string peek() const {
    return at_ < frames_.size() ? frames_[at_].value("event", "") : std::string("<end>");
  }
  bool take(const std::string& event) {
    if (peek() != event) return false;
    ++at_;
    return true;
  }
  std::string expect(const std::string& event) {
    if (take(event)) return "";
    return "at frame " + std::to_string(at_) + ": wanted " + event + ", got " + peek();
  }
  bool done() const { return at_ == frames_.size(); }

 private:
  const std::vector<Json>& frames_;
  std::size_t at_ = 0;
};

}  // namespace

std::string check_round_order(const std::vector<Json>& frames) {
  for (const Json& f : frames)
    if (std::string e = check_keys(f); !e.empty()) return e;
  Cursor c(frames);
  for (const char* e : {"table.started", "deal.started"})
    if (std::string err = c.expect(e); !err.empty()) return err;
  if (!c.take("card.called") && !c.take("card.assigned")) return "no call, got " + c.peek();
  for (const char* e : {"deal.finished", "card.bottom", "anti_call.waiting"})
    if (std::string err = c.expect(e); !err.empty()) return err;
  bool anti_called = false;
  // Anti-calls may repeat, and each may be followed by another wait, so the result of that inner
  // take() is ignored. "anti_call.none" is required only if nobody anti-called.
  while (c.take("anti_call.called")) {
    anti_called = true;
    c.take("anti_call.waiting");
  }
  if (!anti_called) {
    if (std::string err = c.expect("anti_call.none"); !err.empty()) return err;
  }
  if (std::string err = c.expect("called_card.reveal"); !err.empty()) return err;
  int reveals = 0;
  int tricks = 0;
  while (c.take("trick.started")) {
    ++tricks;
    for (int play = 0; play < 4; ++play) {
      if (std::string err = c.expect("card.played"); !err.empty()) return err;
      // The reveal is optional and may follow any of the four plays; it is counted here and
      // limited to one after the loop.
      if (c.take("partner.revealed")) ++reveals;
    }
    if (!c.take("score.update") && !c.take("score.total")) return "no score after a trick";
  }
  // Two packs are 108 cards; less the 8 buried, each seat holds 25, so a round of single cards
  // lasts 25 tricks.
  if (tricks < 9 || tricks > 25) return std::to_string(tricks) + " tricks";
  if (reveals > 1) return "the partner was revealed twice";
  // The loop has already taken the last trick's score, so this "score.total" is a further frame,
  // sent after the bottom is shown.
  for (const char* e : {"show.bottom", "score.total", "round.winner", "round.ended"})
    if (std::string err = c.expect(e); !err.empty()) return err;
  if (!c.done()) return "frames after the round's end: " + c.peek();
  return "";
}

RoundFigures round_figures(const std::vector<Json>& frames, const std::vector<int>& defense) {
  RoundFigures f;
  std::map<rulewright::Card, int> counts;
  rulewright::TrumpSuit trump;
  rulewright::Trick trick;
  rulewright::Cards bottom;
  int last_lead = 0;
  int last_winner = 0;
  for (const Json& frame : frames) {
    const std::string event = frame.value("event", "");
    // Must be set before the first trick is complete, because get_winner() needs it.
    if (event == "called_card.reveal") trump = rulewright::TrumpSuit(frame.value("trump_suit", ""));
    if (event == "show.bottom") bottom = cards_from_json(frame["bottom_cards"]).value();
    // Later totals overwrite earlier ones, so the final one remains.
    if (event == "score.total") f.reported_total = frame["total_attack_score"].get<int>();
    if (event != "card.played") continue;
    const auto cards = cards_from_json(frame["played_cards"]).value();
    trick.emplace_back(frame["player"].get<int>(), cards);
    // Plays collect until all four seats have played. A trick left unfinished at the end is not
    // counted, so the card total falls short.
    if (trick.size() < 4) continue;
    last_winner = rulewright::get_winner(trick, trump, "7");
    const int points = rulewright::calculate_score(trick);
    f.points += points;
    // With defense {0, 2}, a 10-point trick won by seat 1 adds 10 to both totals; won by seat 2,
    // it adds to points alone.
    if (std::find(defense.begin(), defense.end(), last_winner) == defense.end())
      f.attack_total += points;
    // Read before the trick is cleared; after the loop it holds the size of the final trick's
    // lead.
    last_lead = static_cast<int>(trick.front().second.size());
    for (const auto& [player, played] : trick)
      for (rulewright::Card c : played) ++counts[c];
    trick.clear();
  }
  for (rulewright::Card c : bottom) ++counts[c];
  for (const auto& [card, n] : counts) f.cards += static_cast<std::size_t>(n);
  // The size test is needed because a card never seen has no entry: 53 cards seen twice each would
  // pass the second test alone.
  f.two_packs =
      counts.size() == rulewright::DISTINCT_CARDS &&
      std::all_of(counts.begin(), counts.end(), [](const auto& e) { return e.second == 2; });
  // The bottom is wrapped as a trick of one play, so that calculate_score() can count it.
  const int bottom_points = rulewright::calculate_score({{0, bottom}});
  f.points += bottom_points;
  // The bottom counts for the attackers only if they won the last trick, and the size of its lead
  // enters the sum. Otherwise attack_total stays as the tricks left it.
  if (std::find(defense.begin(), defense.end(), last_winner) == defense.end())
    f.attack_total = static_cast<int>(
        rulewright::calculate_total_score(f.attack_total, bottom_points, last_lead));
  return f;
}

}  // namespace testsupport
