// A figure over several benchmark runs, printed as min / median / max, so every benchmark reports
// its runs alike.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// `label_width` lines up the figures of one benchmark's lines.
inline void print_runs(const char* what, std::vector<double> v, int label_width,
                       const char* unit = "ms") {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  std::printf("  %-*s min %8.3f   median %8.3f   max %8.3f %s\n", label_width, what, v.front(),
              v[v.size() / 2], v.back(), unit);
}

}  // namespace bench
