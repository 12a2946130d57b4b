/*
 * Holds the user's seat and three computer players behind one seat number. Seat 0 goes to the
 * human object, and seats 1 to 3 go to bots 0 to 2, so callers need not tell them apart.
 */
#include <tarnwick/game/round_seats.h>

#include <stdexcept>

namespace tarnwick::game {

RoundSeats RoundSeats::make(const HumanSeatFactory& make_human, rulewright::TrumpSuit trump_suit,
                            rulewright::TrumpRank trump_rank) {
  RoundSeats seats;
  seats.human = make_human(0, trump_suit, trump_rank);
  // Checked here because every later access to seat 0 dereferences the pointer untested.
  if (!seats.human) throw std::logic_error("the round has no seat for the user");
  for (int i = 1; i < 4; ++i)
    seats.bots[static_cast<std::size_t>(i - 1)] =
        std::make_unique<rulewright::RuleBasedBot>(i, trump_suit, trump_rank);
  return seats;
}

rulewright::PlayerRecord& RoundSeats::operator[](int seat) {
  if (seat == 0) return human->record();
  // at() throws for a seat outside 0 to 3; a negative one becomes a huge index and throws too.
  return *bots.at(static_cast<std::size_t>(seat - 1));
}

const rulewright::PlayerRecord& RoundSeats::operator[](int seat) const {
  if (seat == 0) return human->record();
  return *bots.at(static_cast<std::size_t>(seat - 1));
}

std::array<rulewright::PlayerRecord*, 4> RoundSeats::records() {
  return {&(*this)[0], &(*this)[1], &(*this)[2], &(*this)[3]};
}

std::array<const rulewright::PlayerRecord*, 4> RoundSeats::records() const {
  return {&(*this)[0], &(*this)[1], &(*this)[2], &(*this)[3]};
}

// Only the user's seat gets the pacer, since its play waits for input that a stop must be able to
// end.
rulewright::Cards RoundSeats::play(int seat, const rulewright::Trick& trick, RoundPacer& pacer) {
  if (seat == 0) return human->play(trick, pacer);
  return bots.at(static_cast<std::size_t>(seat - 1))->play(trick);
}

}  // namespace tarnwick::game
