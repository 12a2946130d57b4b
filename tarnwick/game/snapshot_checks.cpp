#include <tarnwick/game/snapshot_checks.h>

#include <rulewright/rules/card.h>
#include <rulewright/rules/scoring.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace tarnwick::game {

namespace {

std::optional<std::string> trick_problem(const rulewright::Trick& trick) {
  std::array<bool, 4> played{};
  for (const auto& [seat, cards] : trick) {
    // Seats were checked to be 0..3 when read.
    if (played[static_cast<std::size_t>(seat)]) return "a finished trick has two plays of one seat";
    played[static_cast<std::size_t>(seat)] = true;
    if (cards.empty()) return "a finished trick holds an empty play";
    if (cards.size() != trick.front().second.size())
      return "a finished trick holds a play of another size than the lead";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> round_shape_problem(const SavedGame& saved) {
  int points_played = 0;
  for (const rulewright::Trick& trick : saved.trick_history) {
    if (auto problem = trick_problem(trick)) return problem;
    points_played += rulewright::calculate_score(trick);
  }
  // Each finished trick's points went to its winner, and only those.
  const auto& scores = saved.saved_scores;
  if (std::accumulate(scores.begin(), scores.end(), 0) != points_played)
    return "the seats' points are not the points of the finished tricks";
  for (std::size_t seat = 0; seat < 4; ++seat) {
    const auto& partners = saved.saved_partners[seat];
    if (std::find(partners.begin(), partners.end(), static_cast<int>(seat)) != partners.end())
      return "a seat is its own partner";
  }
  // Every round is played with one trump rank; another would score the rest of the round wrong.
  if (saved.trump_rank != rulewright::LEAD_RANK) return "the trump rank is not the round's";
  // Every seat plays as many cards as the lead in each trick, so the hands stay of one size.
  for (const rulewright::Cards& hand : saved.saved_hands)
    if (hand.size() != saved.saved_hands[0].size()) return "the four hands are not of one size";
  const bool called = saved.trump_suit == saved.called_suit;
  const bool anti_called = saved.anti_called_trump && saved.trump_suit == *saved.anti_called_trump;
  if (!called && !anti_called)
    return "the trump suit is neither the called nor the anti-called one";
  return std::nullopt;
}

}  // namespace tarnwick::game
