#include <rulewright/bot/card_lists.h>

#include <algorithm>
#include <cstdint>

namespace rulewright::cardlist {

namespace {
// Insertion sort: stable, and faster than std::stable_sort for hands of at most 33 cards. Each
// entry packs strength, rank and suit into one integer, in an uninitialised stack array for
// every list a decision sorts (a hand, or its matching blocks); longer lists sort in place.
template <class Less>
void insertion_sort(Card* cards, std::size_t n, const Judge& judge, Less less) {
  if (n < 2) return;
  constexpr std::size_t ON_STACK = 128;
  if (n > ON_STACK) {
    std::stable_sort(cards, cards + n, [&](Card a, Card b) {
      return less(static_cast<std::uint32_t>(judge.value(a)),
                  static_cast<std::uint32_t>(judge.value(b)));
    });
    return;
  }
  std::uint32_t keyed[ON_STACK];
  // Strengths are 1..116. A list already in order (a suit of a hand in display order) stays.
  bool in_order = true;
  for (std::size_t i = 0; i < n; ++i) {
    const Card c = cards[i];
    keyed[i] = static_cast<std::uint32_t>(judge.value(c)) << 16 |
               static_cast<std::uint32_t>(c.rank_index()) << 8 | c.suit_index();
    if (i > 0 && less(keyed[i] >> 16, keyed[i - 1] >> 16)) in_order = false;
  }
  if (in_order) return;
  for (std::size_t i = 1; i < n; ++i) {
    const std::uint32_t item = keyed[i];
    std::size_t j = i;
    while (j > 0 && less(item >> 16, keyed[j - 1] >> 16)) {
      keyed[j] = keyed[j - 1];
      --j;
    }
    keyed[j] = item;
  }
  for (std::size_t i = 0; i < n; ++i) {
    cards[i] = Card::from_index(static_cast<std::uint8_t>(keyed[i] >> 8),
                                static_cast<std::uint8_t>(keyed[i]));
  }
}

constexpr auto stronger = [](std::uint32_t a, std::uint32_t b) { return a > b; };
constexpr auto weaker = [](std::uint32_t a, std::uint32_t b) { return a < b; };

template <class List>
void keep_last(List& cards, std::size_t k) {
  if (k >= cards.size()) return;
  if constexpr (std::is_same_v<List, Cards>) {
    cards.erase(cards.begin(), cards.end() - static_cast<std::ptrdiff_t>(k));
  } else {
    cards.drop_front(cards.size() - k);
  }
}

}  // namespace

void sort_strongest_first(Cards& cards, const Judge& judge) {
  insertion_sort(cards.data(), cards.size(), judge, stronger);
}

void sort_strongest_first(CardList& cards, const Judge& judge) {
  insertion_sort(cards.data(), cards.size(), judge, stronger);
}

CardList strongest_first(CardSpan cards, const Judge& judge) {
  CardList out(cards);
  sort_strongest_first(out, judge);
  return out;
}

CardList weakest_first(CardSpan cards, const Judge& judge) {
  CardList out(cards);
  insertion_sort(out.data(), out.size(), judge, weaker);
  return out;
}

CardList last_k(CardSpan cards, std::size_t k) {
  if (k >= cards.size()) return CardList(cards);
  return CardList(cards.last(k));
}

void keep_last_k(Cards& cards, std::size_t k) { keep_last(cards, k); }

void keep_last_k(CardList& cards, std::size_t k) { keep_last(cards, k); }

CardList first_k(CardSpan cards, std::size_t k) {
  if (k >= cards.size()) return CardList(cards);
  return CardList(cards.first(k));
}

bool contains(CardSpan cards, Card card) {
  return std::find(cards.begin(), cards.end(), card) != cards.end();
}

CardList not_in(CardSpan list, CardSpan removed) {
  std::array<bool, DISTINCT_CARDS> gone{};
  for (Card c : removed) gone[c.ordinal()] = true;
  return filter(list, [&](Card c) { return !gone[c.ordinal()]; });
}

CardList concat(CardSpan front, CardSpan back) {
  CardList out(front);
  out.append(back);
  return out;
}

CardList points_taken_order(CardSpan cards, bool feed) {
  if (feed) return concat(reject(cards, carries_points), filter(cards, carries_points));
  return concat(filter(cards, is_point_card), reject(cards, is_point_card));
}

CardList doubled(CardSpan pair_cards) { return concat(pair_cards, pair_cards); }

CardCounts count_cards(CardSpan cards) {
  CardCounts counts{};
  for (Card c : cards) ++counts[c.ordinal()];
  return counts;
}

bool supplies(CardSpan hand, CardSpan cards) {
  CardCounts left = count_cards(hand);
  for (Card c : cards) {
    if (--left[c.ordinal()] < 0) return false;
  }
  return true;
}

CardList minus(CardSpan hand, CardSpan taken) {
  CardCounts owed = count_cards(taken);
  CardList out;
  for (Card c : hand) {
    if (owed[c.ordinal()] > 0) {
      --owed[c.ordinal()];
    } else {
      out.push_back(c);
    }
  }
  return out;
}

CardList last_k_supplied(CardSpan list, std::size_t k, CardSpan hand) {
  CardCounts left = count_cards(hand);
  CardList picked;
  for (auto it = list.rbegin(); it != list.rend() && picked.size() < k; ++it) {
    if (left[it->ordinal()] > 0) {
      --left[it->ordinal()];
      picked.push_back(*it);
    }
  }
  std::reverse(picked.begin(), picked.end());
  return picked;
}

}  // namespace rulewright::cardlist
