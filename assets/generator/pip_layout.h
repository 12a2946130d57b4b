// Where the suit signs of a number card go: the classic arrangements of two to ten pips.
#pragma once

#include <vector>

namespace assetgen {

struct Pip {
  double x;  // 0 left column, 0.5 middle, 1 right column
  double y;  // 0 top row to 1 bottom row of the pip area
};

// The pips of a number card with `count` pips (2 to 10); pips below the middle are drawn upside
// down. Any other count gives no pips.
std::vector<Pip> pip_layout(int count);

}  // namespace assetgen
