#include <rulewright/bot/card_lists.h>

#include <rulewright/rules/small_vector.h>

#include <algorithm>
#include <cstdint>

namespace rulewright::cardlist {

namespace {
// Insertion sort: stable, and faster than std::stable_sort for hands of at most 33 cards. Each
// entry packs the strength's rank in the sort (`place`) above the card's position, so the keys
// are distinct and ordering them is the stable sort; they live in an uninitialised stack array
// for every list a decision sorts (a hand, or its matching blocks). Longer lists sort in place.
template <class Place>
void insertion_sort(Card* cards, std::size_t n, const Judge& judge, Place place) {
  if (n < 2) return;
  constexpr std::size_t ON_STACK = 128;
  if (n > ON_STACK) {
    std::stable_sort(cards, cards + n,
                     [&](Card a, Card b) { return place(judge.value(a)) < place(judge.value(b)); });
    return;
  }
  std::uint32_t keyed[ON_STACK];
  // A list already in order (a suit of a hand in display order) stays.
  bool in_order = true;
  for (std::size_t i = 0; i < n; ++i) {
    keyed[i] = place(judge.value(cards[i])) << 8 | static_cast<std::uint32_t>(i);
    if (i > 0 && keyed[i] < keyed[i - 1]) in_order = false;
  }
  if (in_order) return;
  for (std::size_t i = 1; i < n; ++i) {
    const std::uint32_t item = keyed[i];
    std::size_t j = i;
    while (j > 0 && item < keyed[j - 1]) {
      keyed[j] = keyed[j - 1];
      --j;
    }
    keyed[j] = item;
  }
  detail::SmallVector<Card, ON_STACK> input;
  input.assign({cards, n});
  for (std::size_t i = 0; i < n; ++i) cards[i] = input[keyed[i] & 0xffu];
}

// Strengths are 1..116: the strongest takes the lowest place, or the weakest does.
constexpr auto stronger = [](int value) { return static_cast<std::uint32_t>(255 - value); };
constexpr auto weaker = [](int value) { return static_cast<std::uint32_t>(value); };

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
  const Card* const end = cards.data() + cards.size();
  return find_card(cards.data(), end, card) != end;
}

bool holds_two_equal(CardSpan cards) {
  std::array<bool, detail::CARD_SLOTS> seen{};
  for (Card c : cards) {
    bool& s = seen[detail::card_slot(c)];
    if (s) return true;
    s = true;
  }
  return false;
}

CardList not_in(CardSpan list, CardSpan removed) {
  std::array<bool, detail::CARD_SLOTS> gone{};
  for (Card c : removed) gone[detail::card_slot(c)] = true;
  return filter(list, [&](Card c) { return !gone[detail::card_slot(c)]; });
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

CardList last_k_in_points_taken_order(CardSpan cards, bool feed, std::size_t k) {
  // The order is a front part and a back part, each in list order: its last k entries are the
  // back part's last ones, then as many of the front part's last ones as are still wanted, each
  // found by a scan from the end that stops once it has them.
  const auto in_back = [feed](Card c) { return feed ? carries_points(c) : !is_point_card(c); };
  CardList back;
  for (auto it = cards.rbegin(); it != cards.rend() && back.size() < k; ++it) {
    if (in_back(*it)) back.push_back(*it);
  }
  CardList out;
  for (auto it = cards.rbegin(); it != cards.rend() && out.size() + back.size() < k; ++it) {
    if (!in_back(*it)) out.push_back(*it);
  }
  std::reverse(out.begin(), out.end());
  for (auto it = back.end(); it != back.begin();) out.push_back(*--it);
  return out;
}

CardList doubled(CardSpan pair_cards) { return concat(pair_cards, pair_cards); }

CardCounts count_cards(CardSpan cards) {
  CardCounts counts{};
  for (Card c : cards) ++counts[c.ordinal()];
  return counts;
}

bool supplies(CardSpan hand, CardSpan cards) {
  if (cards.size() == 1) return contains(hand, cards.front());  // the common single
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
  CardList picked;
  if (k == 1) {
    // The common single: the last entry the hand holds at all.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (contains(hand, *it)) {
        picked.push_back(*it);
        break;
      }
    }
    return picked;
  }
  CardCounts left = count_cards(hand);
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
