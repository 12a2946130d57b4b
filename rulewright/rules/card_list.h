// Internal to the rules and the computer player: a list of cards for the temporaries of a
// decision. Up to 64 cards (more than any hand holds) live inside the object, so building one
// costs no heap allocation; a longer list moves to the heap and keeps working.
#pragma once

#include <rulewright/rules/card.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <utility>

namespace rulewright {

class CardList {
 public:
  static constexpr std::size_t INLINE = 64;

  CardList() {}  // NOLINT: leaves the inline storage uninitialised on purpose
  CardList(std::span<const Card> cards) { append(cards); }  // NOLINT: a list of cards
  CardList(const Cards& cards) { append(cards); }           // NOLINT: a list of cards
  CardList(std::initializer_list<Card> cards) { append(std::span<const Card>(cards)); }
  CardList(const CardList& other) { append(other.span()); }
  CardList(CardList&& other) noexcept { take(other); }
  CardList& operator=(const CardList& other) {
    if (this != &other) assign(other.span());
    return *this;
  }
  CardList& operator=(CardList&& other) noexcept {
    if (this != &other) take(other);
    return *this;
  }
  ~CardList() = default;

  // The same cards as a vector, for the callers that keep them.
  Cards to_cards() const { return Cards(begin(), end()); }

  void assign(std::span<const Card> cards) {
    clear();
    append(cards);
  }
  void push_back(Card c) {
    if (spilled_) {
      heap_.push_back(c);
    } else if (size_ < INLINE) {
      items_[size_] = c;
    } else {
      spill(size_ + 1);
      heap_.push_back(c);
    }
    ++size_;
  }
  void append(std::span<const Card> cards) {
    if (!spilled_ && size_ + cards.size() <= INLINE) {
      std::copy(cards.begin(), cards.end(), items_ + size_);
    } else {
      if (!spilled_) spill(size_ + cards.size());
      heap_.insert(heap_.end(), cards.begin(), cards.end());
    }
    size_ += cards.size();
  }
  // Drops the entries from `n` on (n <= size()).
  void truncate(std::size_t n) {
    if (spilled_) heap_.resize(n);
    size_ = n;
  }
  // Drops the first `n` entries (n <= size()).
  void drop_front(std::size_t n) {
    Card* d = data();
    std::copy(d + n, d + size_, d);
    truncate(size_ - n);
  }
  void clear() { truncate(0); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Card* data() { return spilled_ ? heap_.data() : items_; }
  const Card* data() const { return spilled_ ? heap_.data() : items_; }
  Card& operator[](std::size_t i) { return data()[i]; }
  Card operator[](std::size_t i) const { return data()[i]; }
  Card front() const { return data()[0]; }
  Card back() const { return data()[size_ - 1]; }
  Card* begin() { return data(); }
  Card* end() { return data() + size_; }
  const Card* begin() const { return data(); }
  const Card* end() const { return data() + size_; }
  std::span<const Card> span() const { return {data(), size_}; }

  friend bool operator==(const CardList& a, const CardList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  void spill(std::size_t want) {
    heap_.reserve(want);
    heap_.assign(items_, items_ + size_);
    spilled_ = true;
  }
  // Takes over `other`'s cards and leaves it empty.
  void take(CardList& other) {
    spilled_ = other.spilled_;
    if (spilled_) {
      heap_ = std::move(other.heap_);
    } else {
      heap_ = Cards();
      std::copy(other.items_, other.items_ + other.size_, items_);
    }
    size_ = other.size_;
    other.heap_ = Cards();
    other.spilled_ = false;
    other.size_ = 0;
  }

  std::size_t size_ = 0;
  bool spilled_ = false;
  union {
    Card items_[INLINE];
  };
  Cards heap_;
};

}  // namespace rulewright
