// A container that fills a grid of `cols` columns row by row, sharing widths and heights.
#pragma once

#include <widgetry/container.h>

namespace widgetry {

class GridLayout : public Container {
  Q_OBJECT

 public:
  explicit GridLayout(int cols = 1, QWidget* parent = nullptr);

  int cols() const { return cols_; }
  void set_cols(int cols);
  void set_spacing(double pixels);
  void set_padding(const Padding& p);

 protected:
  std::vector<BoxF> place(const BoxF& self,
                          const std::vector<LayoutChild>& children) const override;

 private:
  int cols_;
  double spacing_ = 0.0;
  Padding padding_;
};

}  // namespace widgetry
