#include <tarnwick/game/snapshot_checks.h>

#include <array>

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
  for (const rulewright::Trick& trick : saved.trick_history)
    if (auto problem = trick_problem(trick)) return problem;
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
