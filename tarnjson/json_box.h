// A JSON value held by a record whose header must stay light: the header needs only
// nlohmann/json_fwd.hpp, and the value is reached through * and -> in the units that read it (and
// include nlohmann/json.hpp). Copies are deep, as with the value itself; a box is never empty (a
// moved-from box holds null).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace tarnjson {

template <class J>
class Box {
 public:
  // Holds null.
  Box();
  // Not explicit: a box stands for its value.
  Box(const J& value);  // NOLINT(google-explicit-constructor)
  Box(J&& value);       // NOLINT(google-explicit-constructor)
  Box(const Box& other);
  Box(Box&& other) noexcept;
  Box& operator=(const Box& other);
  Box& operator=(Box&& other) noexcept;
  ~Box();

  J& operator*() { return *value_; }
  const J& operator*() const { return *value_; }
  J* operator->() { return value_.get(); }
  const J* operator->() const { return value_.get(); }

  friend bool operator==(const Box& a, const Box& b) { return equal(*a, *b); }
  friend bool operator==(const Box& a, const J& b) { return equal(*a, b); }

 private:
  static bool equal(const J& a, const J& b);
  std::unique_ptr<J> value_;
};

extern template class Box<nlohmann::json>;
extern template class Box<nlohmann::ordered_json>;

using JsonBox = Box<nlohmann::json>;
using OrderedJsonBox = Box<nlohmann::ordered_json>;

}  // namespace tarnjson
