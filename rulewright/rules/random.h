// The one pseudo-random source of the rules and the self-play harness: std::mt19937_64 with our
// own unbiased bounded draw, so a seed gives the same deal and the same choices everywhere
// (std::uniform_int_distribution differs between standard libraries).
#pragma once

#include <cstdint>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace rulewright {

// Uniform in [0, n) by rejection; n must be at least 1 (throws std::invalid_argument).
inline std::uint64_t draw_below(std::mt19937_64& rng, std::uint64_t n) {
  if (n == 0) throw std::invalid_argument("draw_below needs n >= 1");
  // Values below `threshold` would make the low residues more likely; 2^64 mod n of them.
  // The threshold is below n, so it is worked out (a second division) only for a draw below n.
  for (;;) {
    const std::uint64_t r = rng();
    if (r >= n || r >= (0 - n) % n) return r % n;
  }
}

// Fisher-Yates shuffle in place with draw_below: every order equally likely.
template <class T>
void shuffle_in_place(std::vector<T>& items, std::mt19937_64& rng) {
  for (std::size_t i = items.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(draw_below(rng, i));
    using std::swap;
    swap(items[i - 1], items[j]);
  }
}

}  // namespace rulewright
