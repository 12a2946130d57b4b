#include <rulewright/bot/card_lists.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace rulewright::cardlist {

namespace {
// Insertion sort: stable, and faster than std::stable_sort for hands of at most 33 cards. Each
// entry packs strength, rank and suit into one integer, in an uninitialised stack array for
// every list a decision sorts (a hand, or its matching blocks); longer lists sort in place.
template <class Less>
void insertion_sort(Cards& cards, const Judge& judge, Less less) {
  const std::size_t n = cards.size();
  if (n < 2) return;
  constexpr std::size_t ON_STACK = 128;
  if (n > ON_STACK) {
    std::stable_sort(cards.begin(), cards.end(), [&](Card a, Card b) {
      return less(static_cast<std::uint32_t>(judge.value(a)),
                  static_cast<std::uint32_t>(judge.value(b)));
    });
    return;
  }
  std::uint32_t keyed[ON_STACK];
  // Strengths are 1..116.
  for (std::size_t i = 0; i < n; ++i) {
    const Card c = cards[i];
    keyed[i] = static_cast<std::uint32_t>(judge.value(c)) << 16 |
               static_cast<std::uint32_t>(c.rank_index()) << 8 | c.suit_index();
  }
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
}  // namespace

void sort_strongest_first(Cards& cards, const Judge& judge) {
  insertion_sort(cards, judge, [](std::uint32_t a, std::uint32_t b) { return a > b; });
}

Cards strongest_first(Cards cards, const Judge& judge) {
  sort_strongest_first(cards, judge);
  return cards;
}

Cards weakest_first(Cards cards, const Judge& judge) {
  insertion_sort(cards, judge, [](std::uint32_t a, std::uint32_t b) { return a < b; });
  return cards;
}

Cards last_k(const Cards& cards, std::size_t k) {
  if (k >= cards.size()) return cards;
  return Cards(cards.end() - static_cast<std::ptrdiff_t>(k), cards.end());
}

void keep_last_k(Cards& cards, std::size_t k) {
  if (k >= cards.size()) return;
  cards.erase(cards.begin(), cards.end() - static_cast<std::ptrdiff_t>(k));
}

Cards first_k(const Cards& cards, std::size_t k) {
  if (k >= cards.size()) return cards;
  return Cards(cards.begin(), cards.begin() + static_cast<std::ptrdiff_t>(k));
}

bool contains(const Cards& cards, Card card) {
  return std::find(cards.begin(), cards.end(), card) != cards.end();
}

Cards not_in(const Cards& list, const Cards& removed) {
  std::array<bool, DISTINCT_CARDS> gone{};
  for (Card c : removed) gone[c.ordinal()] = true;
  return filter(list, [&](Card c) { return !gone[c.ordinal()]; });
}

Cards concat(const Cards& front, const Cards& back) {
  Cards out;
  out.reserve(front.size() + back.size());
  out.insert(out.end(), front.begin(), front.end());
  out.insert(out.end(), back.begin(), back.end());
  return out;
}

Cards points_taken_order(const Cards& cards, bool feed) {
  if (feed) {
    const Cards points = filter(cards, carries_points);
    return concat(not_in(cards, points), points);
  }
  const Cards points = filter(cards, is_point_card);
  return concat(points, not_in(cards, points));
}

Cards doubled(const Cards& pair_cards) { return concat(pair_cards, pair_cards); }

CardCounts count_cards(const Cards& cards) {
  CardCounts counts{};
  for (Card c : cards) ++counts[c.ordinal()];
  return counts;
}

bool supplies(const Cards& hand, const Cards& cards) {
  CardCounts left = count_cards(hand);
  for (Card c : cards) {
    if (--left[c.ordinal()] < 0) return false;
  }
  return true;
}

Cards minus(const Cards& hand, const Cards& taken) {
  CardCounts owed = count_cards(taken);
  Cards out;
  out.reserve(hand.size());
  for (Card c : hand) {
    if (owed[c.ordinal()] > 0) {
      --owed[c.ordinal()];
    } else {
      out.push_back(c);
    }
  }
  return out;
}

Cards last_k_supplied(const Cards& list, std::size_t k, const Cards& hand) {
  CardCounts left = count_cards(hand);
  Cards picked;
  picked.reserve(std::min(k, list.size()));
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
