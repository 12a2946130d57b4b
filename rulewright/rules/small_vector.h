// Internal to the rules and the computer player: a vector of fixed capacity on the stack, for
// the short-lived lists of the hot paths (pair lists, tractor runs, lengths), so they cost no
// heap allocation. A hand never holds more than 54 distinct cards, which bounds every such list.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>

namespace rulewright::detail {

// The entries past size() are left uninitialised: clearing the whole capacity on every
// construction would cost more than the short lists it holds.
template <class T, std::size_t N>
class SmallVector {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  SmallVector() {}  // NOLINT: leaves the storage uninitialised on purpose
  void push_back(const T& v) {
    assert(size_ < N);
    std::construct_at(items_ + size_, v);
    ++size_;
  }
  // The entries become `items` (at most N of them).
  void assign(std::span<const T> items) {
    assert(items.size() <= N);
    std::uninitialized_copy(items.begin(), items.end(), items_);
    size_ = items.size();
  }
  void clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return items_; }
  const T* data() const { return items_; }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T* begin() { return items_; }
  T* end() { return items_ + size_; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + size_; }
  std::span<const T> span() const { return {items_, size_}; }

 private:
  std::size_t size_ = 0;
  union {
    T items_[N];
  };
};

}  // namespace rulewright::detail
