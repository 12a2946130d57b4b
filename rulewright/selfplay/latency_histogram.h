// Counts of durations in buckets that widen with the value, so that any number of them takes the
// same small memory and a quantile comes out within one percent: exact below 128 ns, then 128
// buckets to every doubling.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace rulewright::selfplay {

class LatencyHistogram {
 public:
  void record(std::chrono::nanoseconds value);

  std::int64_t count() const { return count_; }
  // Exact.
  std::chrono::nanoseconds max() const { return max_; }
  // The least value that `q` (0 to 1) of the recorded values do not exceed, rounded up to the
  // top of its bucket but never above max(); zero when nothing was recorded.
  std::chrono::nanoseconds quantile(double q) const;

 private:
  static constexpr int SUB_BITS = 7;
  static constexpr std::int64_t SUB = std::int64_t{1} << SUB_BITS;
  static constexpr int OCTAVES = 64 - SUB_BITS;
  static std::size_t bucket_of(std::uint64_t ns);
  static std::uint64_t bucket_top(std::size_t bucket);

  std::array<std::int64_t, SUB*(OCTAVES + 1)> buckets_{};
  std::int64_t count_ = 0;
  std::chrono::nanoseconds max_{0};
};

}  // namespace rulewright::selfplay
