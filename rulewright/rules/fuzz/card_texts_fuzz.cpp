// Card texts as they come from outside: the first line names the trump suit and rank, every other
// line is one card, its texts separated by tabs (two for a card; any other count is malformed).
// The readers refuse exactly the lists two packs cannot hold: a text pair that is no card, an
// element that is not two texts, more than 108 cards or a card more than twice; they refuse with
// the rules' own errors only, and both list forms agree. A card read gives back its texts. The
// rules then judge the list read, and find each card held twice as a pair.
#include <fuzz/fuzz_check.h>
#include <rulewright/rules/deck.h>
#include <rulewright/rules/errors.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/trump.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using fuzz::require;
using rulewright::Cards;
using Texts = std::vector<std::string>;

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(separator, from);
    parts.emplace_back(text.substr(from, at == std::string_view::npos ? at : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

bool names_a_card(const Texts& texts) {
  if (texts.size() != 2) return false;
  const std::string& rank = texts[0];
  const std::string& suit = texts[1];
  if (rank == "BJ" || rank == "RJ") return suit == rank;
  return rulewright::rank_index_of(rank) >= 0 && rulewright::suit_index_of(suit) >= 0;
}

// Whether two packs hold the list, worked out from the texts alone.
bool two_packs_hold(const std::vector<Texts>& list) {
  if (list.size() > 108) return false;
  std::map<Texts, int> copies;
  for (const auto& texts : list) {
    if (!names_a_card(texts) || ++copies[texts] > 2) return false;
  }
  return true;
}

template <class List>
std::optional<Cards> frozen(const List& list) {
  try {
    return rulewright::freeze_cards(list);
  } catch (const rulewright::InvalidCard&) {
    return std::nullopt;
  }
}

void check_card(const Texts& texts) {
  if (texts.size() != 2) return;
  try {
    const rulewright::Card card(texts[0], texts[1]);
    require(names_a_card(texts), "only a known rank and suit make a card");
    require(card.rank() == texts[0] && card.suit() == texts[1], "a card gives back its texts");
  } catch (const rulewright::InvalidCard&) {
    require(!names_a_card(texts), "every known rank and suit make a card");
  }
}

void judge(const Cards& cards, const Texts& trump) {
  std::optional<rulewright::TrumpSuit> suit;
  try {
    suit = rulewright::TrumpSuit(trump.empty() ? std::string() : trump[0]);
  } catch (const rulewright::RulesError&) {
    suit = rulewright::NO_TRUMP_SUIT;
  }
  rulewright::TrumpRank rank(trump.size() > 1 ? trump[1] : std::string());
  if (!rank.is_known()) rank = rulewright::TrumpRank(rulewright::LEAD_RANK);

  std::map<std::size_t, int> copies;
  for (const auto card : cards) ++copies[card.ordinal()];
  const auto twice = std::count_if(copies.begin(), copies.end(),
                                   [](const auto& entry) { return entry.second == 2; });
  require(rulewright::get_pairs(cards, *suit, rank).size() == static_cast<std::size_t>(twice),
          "every card held twice is a pair");
  (void)rulewright::detect_pattern(cards, *suit, rank);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines = split(text, '\n');
  const Texts trump = split(lines.front(), '\t');
  std::vector<Texts> list;
  for (std::size_t i = 1; i < lines.size(); ++i) list.push_back(split(lines[i], '\t'));

  for (const auto& texts : list) check_card(texts);
  const auto cards = frozen(list);
  require(cards.has_value() == two_packs_hold(list),
          "the reader refuses what two packs cannot hold");
  if (std::all_of(list.begin(), list.end(), [](const Texts& t) { return t.size() == 2; })) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& texts : list) pairs.emplace_back(texts[0], texts[1]);
    require(frozen(pairs) == cards, "both list forms read alike");
  }
  if (!cards) return 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    require((*cards)[i] == rulewright::Card(list[i][0], list[i][1]), "the list keeps its order");
  }
  judge(*cards, trump);
  return 0;
}
