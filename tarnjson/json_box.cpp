/*
 * Defines the box's members where the JSON type is complete, which the header's forward
 * declaration cannot offer. Assignment writes into the value already held, so it relies on value_
 * never being null.
 */
#include <tarnjson/json_box.h>

#include <nlohmann/json.hpp>

#include <utility>

namespace tarnjson {

template <class J>
Box<J>::Box() : value_(std::make_unique<J>()) {}

template <class J>
Box<J>::Box(const J& value) : value_(std::make_unique<J>(value)) {}

template <class J>
Box<J>::Box(J&& value) : value_(std::make_unique<J>(std::move(value))) {}

template <class J>
Box<J>::Box(const Box& other) : value_(std::make_unique<J>(*other.value_)) {}

// The moved-from box keeps a null of its own, so no box is ever empty.
template <class J>
Box<J>::Box(Box&& other) noexcept : value_(std::make_unique<J>(std::move(*other.value_))) {}

template <class J>
Box<J>& Box<J>::operator=(const Box& other) {
  if (this != &other) *value_ = *other.value_;
  return *this;
}

template <class J>
Box<J>& Box<J>::operator=(Box&& other) noexcept {
  if (this != &other) *value_ = std::move(*other.value_);
  return *this;
}

// Defaulted here because unique_ptr needs the complete type to delete it.
template <class J>
Box<J>::~Box() = default;

template <class J>
bool Box<J>::equal(const J& a, const J& b) {
  return a == b;
}

// The header's extern declarations rely on these instantiations; another JSON type needs a line in
// both places.
template class Box<nlohmann::json>;
template class Box<nlohmann::ordered_json>;

}  // namespace tarnjson
