/*
 * Keeps a grid's settings and passes them, with the children, to grid_place, which works out the
 * boxes. Each setter stores its value and calls do_layout straight away.
 */
#include <widgetry/grid_layout.h>

namespace widgetry {

GridLayout::GridLayout(int cols, QWidget* parent) : Container(parent), cols_(cols) {}

void GridLayout::set_cols(int cols) {
  cols_ = cols;
  do_layout();
}

void GridLayout::set_spacing(double pixels) {
  spacing_ = pixels;
  do_layout();
}

void GridLayout::set_padding(const Padding& p) {
  padding_ = p;
  do_layout();
}

std::vector<BoxF> GridLayout::place(const BoxF& self,
                                    const std::vector<LayoutChild>& children) const {
  return grid_place(self, cols_, spacing_, padding_, children);
}

}  // namespace widgetry
