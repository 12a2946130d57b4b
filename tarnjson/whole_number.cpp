/*
 * Converts a JSON number to std::int64_t according to how it is stored, and gives none where the
 * conversion would change the value.
 */
#include <tarnjson/whole_number.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace tarnjson {

std::optional<std::int64_t> whole_number(const nlohmann::json& value) {
  // Must come before the signed test: is_number_integer() is true for unsigned values as well, and
  // reading 2^64 - 1 as signed there would give -1.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return {};
    return static_cast<std::int64_t>(v);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double v = value.get<double>();
    // 2^63 is the first double past the range; every double below it converts exactly.
    constexpr double LIMIT = 9223372036854775808.0;
    // The bounds differ on purpose: -2^63 is itself a valid std::int64_t, 2^63 is not. The range
    // must be checked before the cast, which is undefined for a double out of range.
    if (!std::isfinite(v) || std::trunc(v) != v || v >= LIMIT || v < -LIMIT) return {};
    return static_cast<std::int64_t>(v);
  }
  return {};
}

std::optional<std::int64_t> whole_number_in(const nlohmann::json& value, std::int64_t low,
                                            std::int64_t high) {
  const auto v = whole_number(value);
  if (!v || *v < low || *v > high) return {};
  return v;
}

}  // namespace tarnjson
