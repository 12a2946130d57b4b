// A container that lines its children up along one axis (left to right, or top to bottom) and
// shares the free length among those with a size hint in proportion to it.
#pragma once

#include <widgetry/container.h>

namespace widgetry {

class BoxLayout : public Container {
  Q_OBJECT

 public:
  explicit BoxLayout(Orientation orientation = Orientation::horizontal, QWidget* parent = nullptr);

  Orientation orientation() const { return orientation_; }
  void set_orientation(Orientation o);
  double spacing() const { return spacing_; }
  void set_spacing(double pixels);
  const Padding& padding() const { return padding_; }
  void set_padding(const Padding& p);

 protected:
  std::vector<BoxF> place(const BoxF& self,
                          const std::vector<LayoutChild>& children) const override;

 private:
  Orientation orientation_;
  double spacing_ = 0.0;
  Padding padding_;
};

}  // namespace widgetry
