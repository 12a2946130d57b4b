// Internal to the rules and the computer player: a list for the temporaries of a decision. Up to
// 64 cards (more than any hand holds) live inside a CardList, so building one costs no heap
// allocation; a longer list moves to the heap and keeps working.
#pragma once

#include <rulewright/rules/card.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace rulewright {

// The first card equal to `card` in [begin, end), or end: four cards a step, each a 16-bit
// lane of one word, found by the zero lane of the word's difference from the card repeated.
inline const Card* find_card(const Card* begin, const Card* end, Card card) {
  static_assert(sizeof(Card) == 2);
  std::uint16_t lane;
  std::memcpy(&lane, &card, 2);
  constexpr std::uint64_t ONES = 0x0001000100010001u;
  constexpr std::uint64_t HIGHS = 0x8000800080008000u;
  const std::uint64_t pattern = ONES * lane;
  const Card* at = begin;
  for (; end - at >= 4; at += 4) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    const std::uint64_t x = word ^ pattern;
    const std::uint64_t zero = (x - ONES) & ~x & HIGHS;
    if (zero != 0) {
      // The lowest zero lane is exact (borrows run upwards only); lanes are in memory order
      // on a little-endian machine.
      if constexpr (std::endian::native == std::endian::little) {
        return at + std::countr_zero(zero) / 16;
      } else {
        break;
      }
    }
  }
  for (; at != end; ++at) {
    if (*at == card) return at;
  }
  return end;
}

// `out` takes the cards of `cards` (which are not a part of `out`), keeping its storage: emptied
// and refilled in one copy, where assigning a longer list copies it in two parts.
inline void refill(Cards& out, std::span<const Card> cards) {
  out.clear();
  out.insert(out.end(), cards.begin(), cards.end());
}

// The list itself, for any plain value type: up to N entries inside the object, then the heap.
template <class T, std::size_t N>
class InlineList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  static constexpr std::size_t INLINE = N;

  InlineList() {}  // NOLINT: leaves the inline storage uninitialised on purpose
  InlineList(std::span<const T> items) { append(items); }     // NOLINT: a list of the items
  InlineList(const std::vector<T>& items) { append(items); }  // NOLINT: a list of the items
  InlineList(std::initializer_list<T> items) { append(std::span<const T>(items)); }
  InlineList(const InlineList& other) { append(other.span()); }
  InlineList(InlineList&& other) noexcept { take(other); }
  InlineList& operator=(const InlineList& other) {
    if (this != &other) assign(other.span());
    return *this;
  }
  InlineList& operator=(InlineList&& other) noexcept {
    if (this != &other) take(other);
    return *this;
  }
  ~InlineList() = default;

  // The same entries as a vector, for the callers that keep them.
  std::vector<T> to_vector() const { return std::vector<T>(begin(), end()); }
  Cards to_cards() const requires std::is_same_v<T, Card> { return to_vector(); }

  void assign(std::span<const T> items) {
    clear();
    append(items);
  }
  void push_back(T c) {
    if (!spilled_ && size_ < N) {
      items_[size_++] = c;
    } else {
      push_back_on_heap(c);
    }
  }
  void append(std::span<const T> items) {
    if (!spilled_ && size_ + items.size() <= INLINE) {
      std::copy(items.begin(), items.end(), items_ + size_);
    } else {
      if (!spilled_) spill(size_ + items.size());
      heap_.insert(heap_.end(), items.begin(), items.end());
    }
    size_ += items.size();
  }
  // Appends the entries of `items` that `keep` accepts, in order. Where all of them would fit
  // inside, each is written and counted only if kept, without a branch.
  template <class Keep>
  void append_if(std::span<const T> items, Keep keep) {
    if (spilled_ || size_ + items.size() > N) {
      for (T item : items) {
        if (keep(item)) push_back(item);
      }
      return;
    }
    std::size_t n = size_;
    for (T item : items) {
      items_[n] = item;
      n += keep(item) ? 1 : 0;
    }
    size_ = n;
  }
  // Drops the entries from `n` on (n <= size()).
  void truncate(std::size_t n) {
    if (spilled_) heap_.resize(n);
    size_ = n;
  }
  // Drops the first `n` entries (n <= size()).
  void drop_front(std::size_t n) {
    T* d = data();
    std::copy(d + n, d + size_, d);
    truncate(size_ - n);
  }
  void clear() { truncate(0); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return spilled_ ? heap_.data() : items_; }
  const T* data() const { return spilled_ ? heap_.data() : items_; }
  T& operator[](std::size_t i) { return data()[i]; }
  T operator[](std::size_t i) const { return data()[i]; }
  T front() const { return data()[0]; }
  T back() const { return data()[size_ - 1]; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  std::span<const T> span() const { return {data(), size_}; }

  friend bool operator==(const InlineList& a, const InlineList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  void push_back_on_heap(T c) {
    if (!spilled_) spill(size_ + 1);
    heap_.push_back(c);
    ++size_;
  }
  void spill(std::size_t want) {
    heap_.reserve(want);
    heap_.assign(items_, items_ + size_);
    spilled_ = true;
  }
  // Takes over the entries of `other` and leaves it empty.
  void take(InlineList& other) {
    spilled_ = other.spilled_;
    if (spilled_) {
      heap_ = std::move(other.heap_);
    } else {
      heap_ = std::vector<T>();
      std::copy(other.items_, other.items_ + other.size_, items_);
    }
    size_ = other.size_;
    other.heap_ = std::vector<T>();
    other.spilled_ = false;
    other.size_ = 0;
  }

  std::size_t size_ = 0;
  bool spilled_ = false;
  union {
    T items_[N];
  };
  std::vector<T> heap_;
};

using CardList = InlineList<Card, 64>;

}  // namespace rulewright
