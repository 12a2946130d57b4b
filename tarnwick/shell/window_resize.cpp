/*
 * Turns window measurements into table sizes, band heights and column widths by plain arithmetic
 * on the arguments, with no state kept between calls. Input without area is answered early, before
 * any division by it: the sizes come back without a value, the bands at their fixed fractions.
 */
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
  // With ratios 2 and 1.5 the smaller is at least 1, so the scale becomes 2; with 2 and 0.5 it
  // stays 0.5.
  if (s.scale >= 1.0) s.scale = std::max(s.scale_x, s.scale_y);
  s.font_size = std::max(base.FONT_SIZE * s.scale, base.MIN_FONT_SIZE);
  s.card_width = base.CARD_WIDTH * s.scale_x;
  s.card_height = base.CARD_HEIGHT * s.scale_y;
  s.overlap_step_width = base.overlap_step_width * s.scale_x;
  s.overlap_step_height = base.overlap_step_height * s.scale_y;
  return s;
}

// At height 400, gap 4 and least button height 36, the top bar is (80 + 12) / 400 = 0.23, so the
// middle row drops from 0.45 to 0.37; the button row is 44 / 400 = 0.11, which lifts the message
// line to 0.345.
TableBands table_bands(double window_height, double gap, double min_button_height) {
  TableBands b;
  if (window_height <= 0 || min_button_height <= 0) return b;
  // A top-bar column holds two buttons of 0.45 of its height, less the gap between them, inside
  // the bar's padding; a button of the calling row fills the row inside its padding.
  const double top = (min_button_height / 0.45 + 3 * gap) / window_height;
  const double row = (min_button_height + 2 * gap) / window_height;
  const TableBands fixed;
  b.top_bar = std::max(fixed.top_bar, top);
  b.table_layout = std::max(0.0, fixed.table_layout - (b.top_bar - fixed.top_bar));
  b.calling_layout = std::max(fixed.calling_layout, row);
  b.message_y = fixed.message_y + (b.calling_layout - fixed.calling_layout);
  return b;
}

double widen_to_fit(std::vector<double>& widths, const std::vector<double>& needed, double spare) {
  for (std::size_t i = 0; i < widths.size() && i < needed.size(); ++i) {
    // Earlier columns are served first: with 0.1 to spare and columns short by 0.08 and 0.05, the
    // second gets only 0.02.
    const double extra = std::min(spare, std::max(0.0, needed[i] - widths[i]));
    widths[i] += extra;
    spare -= extra;
  }
  return spare;
}

}  // namespace tarnwick::shell
