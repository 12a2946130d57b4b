// Internal to the rules and the computer player: a vector of fixed capacity on the stack, for
// the short-lived lists of the hot paths (pair lists, tractor runs, lengths), so they cost no
// heap allocation. A hand never holds more than 54 distinct cards, which bounds every such list.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <span>

namespace rulewright::detail {

template <class T, std::size_t N>
class SmallVector {
 public:
  void push_back(const T& v) {
    assert(size_ < N);
    items_[size_++] = v;
  }
  void clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return items_.data(); }
  const T* data() const { return items_.data(); }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + size_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }
  std::span<const T> span() const { return {items_.data(), size_}; }

 private:
  std::array<T, N> items_{};
  std::size_t size_ = 0;
};

}  // namespace rulewright::detail
