/*
 * Places children independently of one another: float_place() computes each box from the
 * container's box and that child alone, in child order.
 */
#include <widgetry/float_layout.h>

namespace widgetry {

FloatLayout::FloatLayout(QWidget* parent) : Container(parent) {}

std::vector<BoxF> FloatLayout::place(const BoxF& self,
                                     const std::vector<LayoutChild>& children) const {
  std::vector<BoxF> out;
  out.reserve(children.size());
  for (const auto& c : children) out.push_back(float_place(self, c));
  return out;
}

}  // namespace widgetry
