/*
 * Plays a client's side of a round. learn() gathers suits from the table's frames, and
 * answer_for() joins them with the cards in a private frame to build the command to send. The only
 * state between calls is the caller's RoundKnowledge, so table frames must be learned before the
 * private frames that depend on them.
 */
#include "table_answers.h"

#include <testsupport/fakeserver/fake_table.h>

#include <rulewright/bot/rule_based_bot.h>
#include <rulewright/rules/rules.h>

#include <algorithm>

namespace testsupport {

using Json = nlohmann::ordered_json;
using rulewright::Card;
using rulewright::Cards;

FakeTableOptions quick_table_options(std::uint64_t seed) {
  FakeTableOptions o;
  o.seed = seed;
  o.deal_step_ms = 0;
  o.bot_delay_ms = 0;
  o.bottom_timeout_ms = 1000;
  o.anti_call_timeout_ms = 50;
  o.play_timeout_ms = 2000;
  return o;
}

void RoundKnowledge::learn(const Json& frame) {
  const std::string event = frame.value("event", "");
  // Clears both suits, so that nothing from an earlier round reaches this one's answers.
  if (event == "table.started") *this = {};
  if (event == "card.called" || event == "card.assigned")
    called_suit = frame.value("called_suit", "");
  if (event == "called_card.reveal") trump_suit = frame.value("trump_suit", "");
}

std::optional<Json> answer_for(const Json& frame, int seat, const RoundKnowledge& knowledge) {
  const std::string event = frame.value("event", "");
  if (event == "card.bottom" || event == "anti_call.called") {
    const Cards hand = cards_from_json(frame.at("hand")).value();
    // The burial comes before "called_card.reveal", so the cards are picked without a trump suit.
    const Cards buried = rulewright::discard_bottom(hand, rulewright::NO_TRUMP_SUIT, "7").second;
    bool baguo = frame.value("is_baguo", false);
    // A true flag survives only if a 7 of the called suit is among the buried cards. A false flag
    // stays false, and with no called suit known the frame's flag is passed on unchanged.
    if (baguo && knowledge.called_suit)
      baguo = std::count(buried.begin(), buried.end(), Card("7", *knowledge.called_suit)) > 0;
    Json counts = frame.value("calling_card_counts", Json::object());
    return Json{{"type", "put_down_bottom"},
                {"is_baguo", baguo},
                {"bottom_cards", cards_json(buried)},
                {"calling_card_counts", counts}};
  }
  if (event != "card.play") return std::nullopt;
  const rulewright::TrumpSuit trump(knowledge.trump_suit.value_or(""));
  std::vector<Cards> hands;
  for (const Json& h : frame.at("saved_hands")) hands.push_back(cards_from_json(h).value());
  rulewright::Trick trick;
  for (const Json& play : frame.at("trick"))
    trick.emplace_back(play.at(0).get<int>(), cards_from_json(play.at(1)).value());
  rulewright::RuleBasedBot bot(seat, trump, "7");
  // saved_hands is indexed by seat; at() throws for a seat outside it.
  bot.hand = hands.at(static_cast<std::size_t>(seat));
  Cards cards = bot.play(trick);
  // A follower may not play more cards than the leader: if 2 were led and the bot gives 3, the
  // first 2 are kept.
  if (!trick.empty() && cards.size() > trick.front().second.size())
    cards.resize(trick.front().second.size());
  if (trick.empty()) {
    const auto pattern = rulewright::detect_pattern(cards, trump, "7");
    if (rulewright::is_flush_pattern(pattern)) {
      // Whether a flush lead holds depends on the other hands, so all of them are passed. On any
      // message but success, the cards the check returns are led instead.
      auto check = rulewright::is_valid_flush_lead(pattern, cards, seat, hands, trump, "7");
      if (check.message != rulewright::FLUSH_SUCCESS) cards = check.cards;
    }
  }
  return Json{{"type", "play_cards"}, {"cards_played", cards_json(cards)}};
}

}  // namespace testsupport
