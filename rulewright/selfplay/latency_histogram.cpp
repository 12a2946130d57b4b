/*
 * Counts durations in buckets and answers quantiles from the counts alone. record() finds the
 * bucket with bucket_of, and quantile() adds up counts from the lowest bucket until it reaches the
 * wanted rank, then returns that bucket's bucket_top.
 */
#include <rulewright/selfplay/latency_histogram.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace rulewright::selfplay {

std::size_t LatencyHistogram::bucket_of(std::uint64_t ns) {
  if (ns < static_cast<std::uint64_t>(SUB)) return static_cast<std::size_t>(ns);
  // The octave above the exact range and, inside it, the value's next SUB_BITS bits.
  const int top_bit = std::bit_width(ns) - 1;
  // For 300 ns, top_bit is 8, octave 2 and offset 150 - 128 = 22, which gives bucket 278;
  // bucket_top turns that back into 301, as the bucket holds 300 and 301.
  const int octave = top_bit - SUB_BITS + 1;
  const std::uint64_t offset = (ns >> (top_bit - SUB_BITS)) - static_cast<std::uint64_t>(SUB);
  return static_cast<std::size_t>(octave) * SUB + static_cast<std::size_t>(offset);
}

std::uint64_t LatencyHistogram::bucket_top(std::size_t bucket) {
  const auto octave = static_cast<int>(bucket / SUB);
  const std::uint64_t offset = bucket % SUB;
  if (octave == 0) return offset;
  const int shift = octave - 1;
  return ((static_cast<std::uint64_t>(SUB) + offset + 1) << shift) - 1;
}

void LatencyHistogram::record(std::chrono::nanoseconds value) {
  // A negative duration would become a huge number in the unsigned cast.
  const auto ns = static_cast<std::uint64_t>(std::max<std::int64_t>(0, value.count()));
  ++buckets_[bucket_of(ns)];
  ++count_;
  max_ = std::max(max_, std::chrono::nanoseconds(static_cast<std::int64_t>(ns)));
}

std::chrono::nanoseconds LatencyHistogram::quantile(double q) const {
  if (count_ == 0) return std::chrono::nanoseconds(0);
  // With a rank of 0 the walk would stop at bucket 0 even if that were empty.
  const auto rank = std::max<std::int64_t>(
      1,
      static_cast<std::int64_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_))));
  std::int64_t seen = 0;
  for (std::size_t b = 0; b < buckets_.size(); ++b) {
    seen += buckets_[b];
    if (seen >= rank) {
      return std::min(max_, std::chrono::nanoseconds(static_cast<std::int64_t>(bucket_top(b))));
    }
  }
  return max_;
}

}  // namespace rulewright::selfplay
