/*
 * Holds the axis, spacing and padding that box_place needs. Each setter stores its value and lays
 * out synchronously; place is then called back from Container::do_layout, which moves the children
 * to the returned boxes.
 */
#include <widgetry/box_layout.h>

namespace widgetry {

BoxLayout::BoxLayout(Orientation orientation, QWidget* parent)
    : Container(parent), orientation_(orientation) {}

void BoxLayout::set_orientation(Orientation o) {
  orientation_ = o;
  do_layout();
}

void BoxLayout::set_spacing(double pixels) {
  spacing_ = pixels;
  do_layout();
}

void BoxLayout::set_padding(const Padding& p) {
  padding_ = p;
  do_layout();
}

std::vector<BoxF> BoxLayout::place(const BoxF& self,
                                   const std::vector<LayoutChild>& children) const {
  return box_place(self, orientation_, spacing_, padding_, children);
}

}  // namespace widgetry
