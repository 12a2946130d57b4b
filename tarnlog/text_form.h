// The one text form in which values appear in log lines:
//   42, True/False, None, 'text' inside containers (a text at top level is unchanged),
//   [a, b] for lists, (a, b) for tuples, {'key': value} for maps.
// A type of another library joins in by declaring, in its own namespace,
//   void append_repr(std::string& out, const T& value);
// which is found by argument-dependent lookup (the card type does this).
#pragma once

#include <concepts>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace tarnlog {

// Shows a sequence in round brackets: a combination kept "as it was found".
template <class Seq>
struct TupleView {
  const Seq& seq;
};
template <class Seq>
TupleView<Seq> as_tuple(const Seq& seq) {
  return TupleView<Seq>{seq};
}

void append_quoted(std::string& out, std::string_view text);
void append_float(std::string& out, double value);

namespace detail {

template <class T>
concept StringLike = std::is_convertible_v<const T&, std::string_view>;

template <class T>
concept MapLike = requires {
  typename T::key_type;
  typename T::mapped_type;
}
&&requires(const T& t) {
  t.begin();
  t.end();
};

template <class T>
concept RangeLike = requires(const T& t) {
  std::begin(t);
  std::end(t);
};

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class T>
struct is_tuple_like : std::false_type {};
template <class... Ts>
struct is_tuple_like<std::tuple<Ts...>> : std::true_type {};
template <class A, class B>
struct is_tuple_like<std::pair<A, B>> : std::true_type {};

template <class T>
struct is_tuple_view : std::false_type {};
template <class S>
struct is_tuple_view<TupleView<S>> : std::true_type {};

template <class T>
concept HasAdlRepr = requires(std::string& out, const T& v) {
  append_repr(out, v);
};

template <class T>
void put(std::string& out, const T& v);

template <class It>
void put_sequence(std::string& out, It first, It last, char open, char close) {
  out.push_back(open);
  std::size_t n = 0;
  for (auto it = first; it != last; ++it, ++n) {
    if (n) out.append(", ");
    put(out, *it);
  }
  if (open == '(' && n == 1) out.push_back(',');
  out.push_back(close);
}

template <class T>
void put(std::string& out, const T& v) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    out.append(v ? "True" : "False");
  } else if constexpr (std::is_same_v<U, char>) {
    append_quoted(out, std::string_view(&v, 1));
  } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
    if constexpr (std::is_enum_v<U> && HasAdlRepr<U>) {
      append_repr(out, v);
    } else {
      out.append(std::to_string(static_cast<long long>(v)));
    }
  } else if constexpr (std::is_floating_point_v<U>) {
    append_float(out, static_cast<double>(v));
  } else if constexpr (std::is_same_v<U, std::nullopt_t> || std::is_same_v<U, std::nullptr_t> ||
                       std::is_same_v<U, std::monostate>) {
    out.append("None");
  } else if constexpr (HasAdlRepr<U>) {
    append_repr(out, v);
  } else if constexpr (StringLike<U>) {
    append_quoted(out, std::string_view(v));
  } else if constexpr (is_optional<U>::value) {
    if (v) {
      put(out, *v);
    } else {
      out.append("None");
    }
  } else if constexpr (is_tuple_view<U>::value) {
    put_sequence(out, std::begin(v.seq), std::end(v.seq), '(', ')');
  } else if constexpr (is_tuple_like<U>::value) {
    out.push_back('(');
    std::size_t n = 0;
    std::apply([&](const auto&... items) { ((out.append(n++ ? ", " : ""), put(out, items)), ...); },
               v);
    if (n == 1) out.push_back(',');
    out.push_back(')');
  } else if constexpr (MapLike<U>) {
    out.push_back('{');
    bool first = true;
    for (const auto& [key, value] : v) {
      if (!first) out.append(", ");
      first = false;
      put(out, key);
      out.append(": ");
      put(out, value);
    }
    out.push_back('}');
  } else if constexpr (RangeLike<U>) {
    put_sequence(out, std::begin(v), std::end(v), '[', ']');
  } else {
    static_assert(sizeof(U) == 0, "no text form for this type: declare append_repr");
  }
}

}  // namespace detail

// The form of a value inside a container: texts are quoted.
template <class T>
std::string repr(const T& value) {
  std::string out;
  detail::put(out, value);
  return out;
}

// The form of a value standing alone in a line: a text is written unchanged.
template <class T>
std::string text(const T& value) {
  if constexpr (detail::StringLike<std::remove_cvref_t<T>>) {
    return std::string(std::string_view(value));
  } else {
    return repr(value);
  }
}

}  // namespace tarnlog
