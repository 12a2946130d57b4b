#include <tarnwick/shell/window_resize.h>

#include <algorithm>

namespace tarnwick::shell {

TableSizes base_table_sizes(const SizeConstants& base) {
  TableSizes s;
  s.font_size = base.FONT_SIZE;
  s.card_width = base.CARD_WIDTH;
  s.card_height = base.CARD_HEIGHT;
  s.overlap_step_width = base.overlap_step_width;
  s.overlap_step_height = base.overlap_step_height;
  return s;
}

std::optional<TableSizes> resized_table_sizes(SizeF window, SizeF reference,
                                              const SizeConstants& base) {
  if (window.width <= 0 || window.height <= 0 || reference.width <= 0 || reference.height <= 0)
    return std::nullopt;
  TableSizes s;
  s.scale_x = window.width / reference.width;
  s.scale_y = window.height / reference.height;
  s.scale = std::min(s.scale_x, s.scale_y);
  if (s.scale >= 1.0) s.scale = std::max(s.scale_x, s.scale_y);
  s.font_size = base.FONT_SIZE * s.scale;
  s.card_width = base.CARD_WIDTH * s.scale_x;
  s.card_height = base.CARD_HEIGHT * s.scale_y;
  s.overlap_step_width = base.overlap_step_width * s.scale_x;
  s.overlap_step_height = base.overlap_step_height * s.scale_y;
  return s;
}

}  // namespace tarnwick::shell
