// The placement arithmetic of the containers, as pure functions over boxes with y upwards:
// a float layout places each child by its own hints, a box layout shares one axis among its
// children in proportion to their size hints, a grid layout shares columns and rows.
#pragma once

#include <widgetry/geometry.h>
#include <widgetry/hints.h>

#include <vector>

namespace widgetry {

struct LayoutChild {
  Hints hints;
  BoxF own;  // the child's current position and size, in the parent's coordinates
};

struct Padding {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  static Padding all(double p) { return {p, p, p, p}; }
};

enum class Orientation { horizontal, vertical };

// A child without a position hint keeps its place; when its size hint changes its height, it
// keeps its top edge, as a Qt widget does.
BoxF float_place(const BoxF& parent, const LayoutChild& child);

// Children in the order they were added: left to right, or top to bottom.
std::vector<BoxF> box_place(const BoxF& parent, Orientation orientation, double spacing,
                            const Padding& padding, const std::vector<LayoutChild>& children);

// Row by row from the top left; a column (row) whose children all have a size hint stretches
// by the largest of them, one with a child of its own size is as wide (high) as its widest.
std::vector<BoxF> grid_place(const BoxF& parent, int cols, double spacing, const Padding& padding,
                             const std::vector<LayoutChild>& children);

}  // namespace widgetry
