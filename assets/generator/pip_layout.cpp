/*
 * Lays out four or more pips as full left and right rows plus any middle pips, while two and three
 * use the middle column alone.
 */
#include <assets/generator/pip_layout.h>

namespace assetgen {

std::vector<Pip> pip_layout(int count) {
  constexpr double third = 1.0 / 3.0;
  std::vector<Pip> pips;
  // Each row adds two pips, so three rows make six.
  auto sides = [&pips](std::initializer_list<double> rows) {
    for (double y : rows) {
      pips.push_back({0, y});
      pips.push_back({1, y});
    }
  };
  switch (count) {
    case 2:
      pips = {{0.5, 0}, {0.5, 1}};
      break;
    case 3:
      pips = {{0.5, 0}, {0.5, 0.5}, {0.5, 1}};
      break;
    case 4:
      sides({0, 1});
      break;
    case 5:
      sides({0, 1});
      pips.push_back({0.5, 0.5});
      break;
    case 6:
      sides({0, 0.5, 1});
      break;
    case 7:
      sides({0, 0.5, 1});
      pips.push_back({0.5, 0.25});
      break;
    case 8:
      sides({0, 0.5, 1});
      pips.push_back({0.5, 0.25});
      pips.push_back({0.5, 0.75});
      break;
    case 9:
      sides({0, third, 2 * third, 1});
      pips.push_back({0.5, 0.5});
      break;
    case 10:
      sides({0, third, 2 * third, 1});
      // third / 2 is about 0.167, halfway between the first two rows; its partner at about 0.833
      // mirrors it from the bottom.
      pips.push_back({0.5, third / 2});
      pips.push_back({0.5, 1 - third / 2});
      break;
    default:
      break;
  }
  return pips;
}

}  // namespace assetgen
