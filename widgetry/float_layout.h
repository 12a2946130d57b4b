// A container that places each child by its own size_hint and pos_hint, relative to itself.
#pragma once

#include <widgetry/container.h>

namespace widgetry {

class FloatLayout : public Container {
  Q_OBJECT

 public:
  explicit FloatLayout(QWidget* parent = nullptr);

 protected:
  std::vector<BoxF> place(const BoxF& self,
                          const std::vector<LayoutChild>& children) const override;
};

}  // namespace widgetry
