// The table's sizes as the window changes: the start-up base sizes scaled by the window against
// the reference window, fonts by one factor, widths and heights each by their own.
#pragma once

#include <tarnwick/shell/device_class.h>

#include <optional>
#include <vector>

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
// both ways. Always from the base sizes, so resizes never accumulate; the font never below the
// base's least font size. A window or reference without area (a minimised window) gives no
// value: the sizes stay as they are.
std::optional<TableSizes> resized_table_sizes(SizeF window, SizeF reference,
                                              const SizeConstants& base);

// The heights of the table's bands, as fractions of the window's height: the top bar of command
// buttons, the middle row of seats below it, the row of calling and action buttons and the
// message line above that row. They are the fixed fractions of the table's layout unless a
// button would be lower than `min_button_height` (pixels; a phone's window): then the top bar and
// the button row grow to hold it, the middle row gives up the room, and the message line moves
// up with the button row.
struct TableBands {
  double top_bar = 0.15;
  double table_layout = 0.45;  // from 0.4 of the height up to the top bar
  double calling_layout = 0.06;
  double message_y = 0.295;
  bool operator==(const TableBands&) const = default;
};
TableBands table_bands(double window_height, double gap, double min_button_height);

// The widths of a row's columns, as fractions of its width, when each needs at least
// `needed[i]` to show its captions whole: a column narrower than it needs widens, the room taken
// from `spare` (a spacer's width) as far as it goes. Returns the spacer's width left.
double widen_to_fit(std::vector<double>& widths, const std::vector<double>& needed, double spare);

}  // namespace tarnwick::shell
