#include <rulewright/bot/self_play.h>

#include <rulewright/bot/card_lists.h>
#include <rulewright/rules/bottom.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/deck.h>
#include <rulewright/rules/hand_groups.h>
#include <rulewright/rules/random.h>
#include <rulewright/rules/scoring.h>
#include <rulewright/rules/trick_winner.h>
#include <rulewright/rules/trump_choice.h>

#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

namespace rulewright {

namespace {

constexpr std::size_t HAND_SIZE = 25;
constexpr std::size_t SEATS = 4;

bool every_hand_holds_cards(const std::vector<RuleBasedBot>& bots) {
  return std::all_of(bots.begin(), bots.end(),
                     [](const RuleBasedBot& b) { return !b.hand.empty(); });
}

}  // namespace

namespace {

// Plays of more than one card, and the refusals: out of line, so that the common single is
// a short call.
[[gnu::noinline]] void take_cards_out_slow(Cards& hand, const Cards& played, int player) {
  // The refusal names the first played card that the hand holds fewer times than the play.
  auto refusal = [&] {
    Card refused = played.front();
    for (Card c : played) {
      if (std::count(played.begin(), played.end(), c) > std::count(hand.begin(), hand.end(), c)) {
        refused = c;
        break;
      }
    }
    return SelfPlayError("Player " + std::to_string(player) + " plays " + tarnlog::repr(refused) +
                         " more often than its hand holds it");
  };
  // A refused play leaves the hand as it was.
  if (played.size() == 1) throw refusal();  // a single the hand does not hold
  // Each played card takes the first copy the hand still holds. The copies are marked first and
  // the hand closes up over them only once every card was found.
  constexpr std::size_t MARKABLE = 64;
  if (hand.size() > MARKABLE) {
    Cards rest = hand;
    for (Card c : played) {
      const auto at = std::find(rest.begin(), rest.end(), c);
      if (at == rest.end()) throw refusal();
      rest.erase(at);
    }
    hand = std::move(rest);
    return;
  }
  Card* const begin = hand.data();
  Card* const end = begin + hand.size();
  std::uint64_t taken = 0;
  for (Card c : played) {
    const Card* at = find_card(begin, end, c);
    while (at != end && (taken >> (at - begin) & 1u) != 0) at = find_card(at + 1, end, c);
    if (at == end) throw refusal();
    taken |= std::uint64_t{1} << (at - begin);
  }
  if (taken == 0) return;  // nothing played
  // The cards between one taken copy and the next move down as one block: a play's copies
  // mostly lie side by side in a hand kept in display order.
  Card* kept = begin + std::countr_zero(taken);
  while (taken != 0) {
    const auto at = static_cast<std::ptrdiff_t>(std::countr_zero(taken));
    taken &= taken - 1;
    Card* const next = taken != 0 ? begin + std::countr_zero(taken) : end;
    kept = std::copy(begin + at + 1, next, kept);
  }
  hand.resize(static_cast<std::size_t>(kept - begin));
}

}  // namespace

void take_cards_out(Cards& hand, const Cards& played, int player) {
  if (played.size() == 1) {
    Card* const begin = hand.data();
    Card* const end = begin + hand.size();
    Card* const at = begin + (find_card(begin, end, played.front()) - begin);
    if (at != end) {
      std::copy(at + 1, end, at);
      hand.pop_back();
      return;
    }
  }
  take_cards_out_slow(hand, played, player);
}

namespace {

// split_deal into lists whose storage is kept (a run of rounds deals into the same lists).
void split_deal_into(const Cards& deck, Hands& hands, Cards& bottom) {
  hands.resize(SEATS);
  for (std::size_t seat = 0; seat < SEATS; ++seat) {
    const std::size_t begin = std::min(deck.size(), seat * HAND_SIZE);
    const std::size_t end = std::min(deck.size(), begin + HAND_SIZE);
    hands[seat].assign(deck.begin() + static_cast<std::ptrdiff_t>(begin),
                       deck.begin() + static_cast<std::ptrdiff_t>(end));
  }
  const std::size_t bottom_from = std::min(deck.size(), SEATS * HAND_SIZE);
  bottom.assign(deck.begin() + static_cast<std::ptrdiff_t>(bottom_from), deck.end());
}

// What the rounds of one game reuse, so that a round does not allocate them again: the dealt
// hands and bottom, the four players (their hands keep their storage) and the lists a trick's
// plays are written into.
struct RoundStorage {
  Hands hands;
  Cards bottom;
  std::vector<RuleBasedBot> bots;
  std::array<Cards, 4> play_lists;
  Trick trick;
  // The groups of each dealt hand, counted as it is sorted.
  std::array<std::optional<HandGroups>, SEATS> dealt_groups;
};

}  // namespace

std::pair<Hands, Cards> split_deal(const Cards& deck) {
  std::pair<Hands, Cards> dealt;
  split_deal_into(deck, dealt.first, dealt.second);
  return dealt;
}

std::pair<Hands, Cards> deal_cards(Cards& deck, std::mt19937_64& rng) {
  shuffle_in_place(deck, rng);
  return split_deal(deck);
}

namespace {

// simulate_round with the trick and its play lists kept by the caller: a trick left from an
// earlier round hands its lists back first. With `dealt_groups`, the groups of the hands as
// given, only the bottom owner's are worked out again (after the burial).
int simulate_round_in(std::vector<RuleBasedBot>& bots, TrumpSuit trump_suit, TrumpRank trump_rank,
                      int starting_player, const Cards& bottom_cards, int bottom_owner,
                      RoundObserver* observer, std::array<Cards, 4>& play_lists, Trick& trick,
                      const std::array<std::optional<HandGroups>, SEATS>* dealt_groups) {
  RuleBasedBot& owner = bots.at(static_cast<std::size_t>(bottom_owner));
  const Cards picked_up = pickup_bottom(owner.hand, bottom_cards, trump_suit, trump_rank).first;
  auto [kept, discards] = discard_bottom(picked_up, trump_suit, trump_rank, false, std::nullopt);
  owner.hand = std::move(kept);

  // The starting player and the seat opposite defend; the teams are listed only for the log.
  const int defense_partner = (starting_player + 2) % 4;
  auto attacks = [&](int seat) { return seat != starting_player && seat != defense_partner; };
  auto attack_team = [&] {
    std::vector<int> seats;
    for (int seat = 0; seat < 4; ++seat) {
      if (attacks(seat)) seats.push_back(seat);
    }
    return seats;
  };
  int trick_winner = starting_player;
  int attack_score = 0;
  TARN_LOG_DEBUG("Player {} receives bottom cards: {}", bottom_owner, tarnlog::text(bottom_cards));
  TARN_LOG_DEBUG(" and discards: {}", tarnlog::text(discards));
  TARN_LOG_DEBUG("Defense: Players {}, Attack: Players {}",
                 tarnlog::text(std::vector<int>{starting_player, defense_partner}),
                 tarnlog::text(attack_team()));
  if (observer) observer->on_round_start(bots, discards);
  const DecisionClock* clock = observer ? observer->decision_clock() : nullptr;
  RoundObserver* const decision_observer =
      observer && observer->reads_decisions() ? observer : nullptr;

  // The groups of each hand kept in display order, taken down as its cards leave; a hand in
  // another order (a test's) is read by filtering it.
  std::array<std::optional<HandGroups>, SEATS> groups;
  for (std::size_t seat = 0; seat < SEATS && seat < bots.size(); ++seat) {
    groups[seat] = dealt_groups && static_cast<int>(seat) != bottom_owner
                       ? (*dealt_groups)[seat]
                       : HandGroups::of(bots[seat].hand, trump_suit, trump_rank);
  }
  TrickState state(trump_suit, trump_rank);
  const detail::TrumpFacts& facts = detail::facts_under(trump_suit, trump_rank);
  trick.reserve(4);  // never grows: `state` keeps a pointer to the lead's cards
  // Each play of a trick is written into one of these lists, and taken back when the trick is
  // over, so the plays of a round reuse four lists.
  // Each list is sized at once for the longest candidate list of a decision (a whole hand),
  // so that no list grows while the round is played.
  for (std::size_t i = 0; i < trick.size(); ++i) play_lists[i].swap(trick[i].second);
  trick.clear();
  for (Cards& list : play_lists) list.reserve(HAND_SIZE + bottom_cards.size());
  while (every_hand_holds_cards(bots)) {
    for (std::size_t i = 0; i < trick.size(); ++i) play_lists[i].swap(trick[i].second);
    trick.clear();
    state.clear();
    std::optional<std::size_t> expected_card_count;
    for (int i = 0; i < 4; ++i) {
      const int player = static_cast<int>(static_cast<unsigned>(trick_winner + i) % 4u);
      RuleBasedBot& bot = bots.at(static_cast<std::size_t>(player));
      Cards& cards_played = play_lists[static_cast<std::size_t>(i)];
      std::optional<HandGroups>& hand_groups = groups[static_cast<std::size_t>(player)];
      const HandGroups* const groups_read = hand_groups ? &*hand_groups : nullptr;
      DecisionTime took;
      if (clock) {
        const DecisionClock::Mark start = clock->start();
        bot.play(trick, state, cards_played, groups_read);
        took = clock->since(start);
      } else {
        bot.play(trick, state, cards_played, groups_read);
      }
      if (decision_observer) decision_observer->on_decision(bot, trick, cards_played, took);
      if (!expected_card_count) {
        expected_card_count = cards_played.size();
      } else if (cards_played.size() > *expected_card_count) {
        cards_played.resize(*expected_card_count);
      }
      // A play the hand cannot supply leaves the groups as they were, and the plain removal
      // refuses it.
      if (!hand_groups || !hand_groups->take_out(bot.hand, cards_played, facts)) {
        take_cards_out(bot.hand, cards_played, player);
      }
      TARN_LOG_DEBUG("Player {} plays: {}", player, tarnlog::text(cards_played));
      trick.emplace_back(player, std::move(cards_played));
      state.add(player, trick.back().second);
    }
    const int score = calculate_score(trick);
    const int winner = state.winner();
    TARN_LOG_DEBUG("Winner: Player {}, Score in trick: {}", winner, score);
    if (attacks(winner)) attack_score += score;
    trick_winner = winner;
    if (observer) observer->on_trick(bots, trick, winner, score);
  }

  if (attacks(trick_winner)) {
    int bottom_score = 0;
    for (Card c : discards) bottom_score += point_value(c);
    attack_score += bottom_score;
    TARN_LOG_INFO("Attack team receives bottom score: {}", bottom_score);
  }
  TARN_LOG_INFO("Attack Team Score: {}", attack_score);
  if (attack_score > 80) {
    TARN_LOG_INFO("Attack team wins the round!");
  } else {
    TARN_LOG_INFO("Defense team holds — they win the round!");
  }
  if (observer) observer->on_round_end(attack_score);
  return attack_score;
}

// play_dealt_round of the hands and bottom in `storage`, its players and lists reused.
int play_stored_round(RoundStorage& storage, std::mt19937_64& rng, RoundObserver* observer) {
  const TrumpChoice choice = choose_trump(storage.hands, rng);
  TARN_LOG_INFO("Trump Suit: {}, Trump Rank: {}, Chosen by Player {}", choice.trump_suit,
                choice.trump_rank, choice.seat);
  const TrumpSuit trump_suit(choice.trump_suit);
  const TrumpRank trump_rank(choice.trump_rank);
  std::vector<RuleBasedBot>& bots = storage.bots;
  bots.reserve(SEATS);
  for (int seat = 0; seat < 4; ++seat) {
    const auto s = static_cast<std::size_t>(seat);
    if (bots.size() == s) bots.emplace_back(seat, trump_suit, trump_rank);
    RuleBasedBot& bot = bots[s];
    // A new player for the round, holding the dealt hand; the dealt list takes over the old
    // hand's storage for the next deal.
    Cards old_hand = std::move(bot.hand);
    bot = RuleBasedBot(seat, trump_suit, trump_rank);
    Cards& dealt = storage.hands.at(s);
    bot.hand = std::move(dealt);
    dealt = std::move(old_hand);
    storage.dealt_groups[s] = HandGroups::sort(bot.hand, trump_suit, trump_rank);
    TARN_LOG_DEBUG("Player {} Hand: {}", seat, tarnlog::text(bot.hand));
  }
  return simulate_round_in(bots, trump_suit, trump_rank, choice.seat, storage.bottom, choice.seat,
                           observer, storage.play_lists, storage.trick, &storage.dealt_groups);
}

}  // namespace

int simulate_round(std::vector<RuleBasedBot>& bots, TrumpSuit trump_suit, TrumpRank trump_rank,
                   int starting_player, const Cards& bottom_cards, int bottom_owner,
                   RoundObserver* observer) {
  std::array<Cards, 4> play_lists;
  Trick trick;
  return simulate_round_in(bots, trump_suit, trump_rank, starting_player, bottom_cards,
                           bottom_owner, observer, play_lists, trick, nullptr);
}

int play_dealt_round(Hands hands, const Cards& bottom, std::mt19937_64& rng,
                     RoundObserver* observer) {
  RoundStorage storage;
  storage.hands = std::move(hands);
  storage.bottom = bottom;
  return play_stored_round(storage, rng, observer);
}

void play_game(int rounds, std::mt19937_64& rng, RoundObserver* observer) {
  // Every round shuffles the packs from the same order, in one list the rounds reuse.
  const Cards fresh_deck = create_deck();
  Cards deck;
  RoundStorage storage;
  for (int r = 0; r < rounds; ++r) {
    TARN_LOG_INFO("\n=== Round {} ===", r + 1);
    deck.assign(fresh_deck.begin(), fresh_deck.end());
    shuffle_in_place(deck, rng);
    split_deal_into(deck, storage.hands, storage.bottom);
    if (observer) observer->on_deal(deck);
    play_stored_round(storage, rng, observer);
  }
  TARN_LOG_INFO("\n=== Game Over ===");
}

void play_decks(const std::vector<Cards>& decks, std::mt19937_64& rng, RoundObserver* observer) {
  RoundStorage storage;
  for (std::size_t r = 0; r < decks.size(); ++r) {
    TARN_LOG_INFO("\n=== Round {} ===", r + 1);
    split_deal_into(decks[r], storage.hands, storage.bottom);
    if (observer) observer->on_deal(decks[r]);
    play_stored_round(storage, rng, observer);
  }
  TARN_LOG_INFO("\n=== Game Over ===");
}

}  // namespace rulewright
