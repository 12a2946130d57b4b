// The table's sizes as the window changes: the start-up base sizes scaled by the window against
// the reference window, fonts by one factor, widths and heights each by their own.
#pragma once

#include <tarnwick/shell/device_class.h>

#include <optional>

namespace tarnwick::shell {

struct TableSizes {
  double scale = 1.0;
  double scale_x = 1.0;
  double scale_y = 1.0;
  double font_size = 0;
  double card_width = 0;
  double card_height = 0;
  double overlap_step_width = 0;
  double overlap_step_height = 0;
  bool operator==(const TableSizes&) const = default;
};

// The sizes before the first resize: the base sizes at scale 1.
TableSizes base_table_sizes(const SizeConstants& base);

// `scale` is the smaller ratio, or the larger one once the window is at least the reference size
// both ways. Always from the base sizes, so resizes never accumulate. A window or reference
// without area (a minimised window) gives no value: the sizes stay as they are.
std::optional<TableSizes> resized_table_sizes(SizeF window, SizeF reference,
                                              const SizeConstants& base);

}  // namespace tarnwick::shell
