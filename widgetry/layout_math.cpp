/*
 * Computes boxes for children from their hints, with y growing upwards and each box given by its
 * lower left corner. float_place() settles each axis alone through hinted_start(); box_place() and
 * grid_place() first cut the padding off, then let share() divide an axis into lengths, and last
 * walk over those lengths to place the children. Nothing is stored between calls, and results come
 * in the order of the children.
 */
#include <widgetry/layout_math.h>

#include <algorithm>
#include <cstddef>
#include <optional>

namespace widgetry {

namespace {

// The start of a child of `extent` along one axis of a slot [origin, origin + size).
std::optional<double> hinted_start(double origin, double size, double extent,
                                   std::optional<double> start, std::optional<double> center,
                                   std::optional<double> end) {
  // The first hint given wins, in the order start, end, center. With origin 0, size 200 and extent
  // 50, a center of 0.5 gives 100 - 25 = 75.
  if (start) return origin + *start * size;
  if (end) return origin + *end * size - extent;
  if (center) return origin + *center * size - extent / 2.0;
  return std::nullopt;
}

// Splits `space` among the entries with a hint in proportion to it.
std::vector<double> share(const std::vector<std::optional<double>>& hints,
                          const std::vector<double>& fixed, double space, double spacing) {
  // Fixed entries and gaps are taken off first. Of 300 with spacing 10, one fixed entry of 80 and
  // hints 1 and 3, 200 is left, shared as 50 and 150. Hints are weights here, so a lone hint of
  // 0.5 gets the whole rest.
  double used = spacing * static_cast<double>(hints.empty() ? 0 : hints.size() - 1);
  double stretch_sum = 0.0;
  for (std::size_t i = 0; i < hints.size(); ++i) {
    if (hints[i]) {
      stretch_sum += *hints[i];
    } else {
      used += fixed[i];
    }
  }
  // When fixed entries and gaps alone exceed the space, there is nothing to share, rather than a
  // negative length.
  const double stretch_space = std::max(0.0, space - used);
  std::vector<double> out(hints.size());
  for (std::size_t i = 0; i < hints.size(); ++i) {
    if (!hints[i]) {
      out[i] = fixed[i];
    } else {
      out[i] =
          stretch_sum > 0 ? std::max(fixed[i], *hints[i] / stretch_sum * stretch_space) : fixed[i];
    }
  }
  return out;
}

BoxF inner_box(const BoxF& parent, const Padding& p) {
  return BoxF{parent.x + p.left, parent.y + p.bottom, std::max(0.0, parent.w - p.left - p.right),
              std::max(0.0, parent.h - p.top - p.bottom)};
}

}  // namespace

BoxF float_place(const BoxF& parent, const LayoutChild& child) {
  const auto& sh = child.hints.size;
  const auto& ph = child.hints.pos;
  BoxF out = child.own;
  // Size comes before position, since end and center hints subtract the final extent.
  if (sh.x) out.w = *sh.x * parent.w;
  if (sh.y) {
    out.h = *sh.y * parent.h;
    out.y = child.own.y + child.own.h - out.h;  // without a position hint the top edge stays
  }
  if (auto x = hinted_start(parent.x, parent.w, out.w, ph.x, ph.center_x, ph.right)) out.x = *x;
  if (auto y = hinted_start(parent.y, parent.h, out.h, ph.y, ph.center_y, ph.top)) out.y = *y;
  return out;
}

std::vector<BoxF> box_place(const BoxF& parent, Orientation orientation, double spacing,
                            const Padding& padding, const std::vector<LayoutChild>& children) {
  const BoxF in = inner_box(parent, padding);
  const bool horizontal = orientation == Orientation::horizontal;
  std::vector<std::optional<double>> hints;
  std::vector<double> fixed;
  for (const auto& c : children) {
    hints.push_back(horizontal ? c.hints.size.x : c.hints.size.y);
    // A hinted child passes 0 as its fixed length, so its own size sets no lower bound on its
    // share.
    fixed.push_back(horizontal ? (c.hints.size.x ? 0.0 : c.own.w)
                               : (c.hints.size.y ? 0.0 : c.own.h));
  }
  const std::vector<double> lengths = share(hints, fixed, horizontal ? in.w : in.h, spacing);
  std::vector<BoxF> out;
  // Vertical boxes run down from the top edge: in a height of 100, a first child of 30 gets y 70,
  // and with spacing 10 the next one has its top at 60.
  double cursor = horizontal ? in.x : in.y + in.h;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const auto& c = children[i];
    BoxF b = c.own;
    if (horizontal) {
      b.w = lengths[i];
      b.x = cursor;
      cursor += b.w + spacing;
      if (c.hints.size.y) b.h = *c.hints.size.y * in.h;
      b.y = hinted_start(in.y, in.h, b.h, c.hints.pos.y, c.hints.pos.center_y, c.hints.pos.top)
                .value_or(in.y);
    } else {
      b.h = lengths[i];
      b.y = cursor - b.h;
      cursor -= b.h + spacing;
      if (c.hints.size.x) b.w = *c.hints.size.x * in.w;
      b.x = hinted_start(in.x, in.w, b.w, c.hints.pos.x, c.hints.pos.center_x, c.hints.pos.right)
                .value_or(in.x);
    }
    out.push_back(b);
  }
  return out;
}

std::vector<BoxF> grid_place(const BoxF& parent, int cols, double spacing, const Padding& padding,
                             const std::vector<LayoutChild>& children) {
  std::vector<BoxF> out;
  if (cols <= 0 || children.empty()) return out;
  const auto ncols = static_cast<std::size_t>(cols);
  // Rounds up, so 7 children in 3 columns make 3 rows.
  const std::size_t nrows = (children.size() + ncols - 1) / ncols;
  const BoxF in = inner_box(parent, padding);
  // A track stretches unless one of its children keeps its own size; then it is as long as
  // its longest such child.
  std::vector<std::optional<double>> col_hint(ncols, 0.0), row_hint(nrows, 0.0);
  std::vector<double> col_fixed(ncols, 0.0), row_fixed(nrows, 0.0);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const auto& c = children[i];
    const std::size_t col = i % ncols, row = i / ncols;
    // Once a child of its own size has reset the track's hint, later hinted children change
    // nothing, so the result does not depend on their order.
    if (c.hints.size.x && col_hint[col]) {
      col_hint[col] = std::max(*col_hint[col], *c.hints.size.x);
    } else if (!c.hints.size.x) {
      col_hint[col].reset();
      col_fixed[col] = std::max(col_fixed[col], c.own.w);
    }
    if (c.hints.size.y && row_hint[row]) {
      row_hint[row] = std::max(*row_hint[row], *c.hints.size.y);
    } else if (!c.hints.size.y) {
      row_hint[row].reset();
      row_fixed[row] = std::max(row_fixed[row], c.own.h);
    }
  }
  const auto widths = share(col_hint, col_fixed, in.w, spacing);
  const auto heights = share(row_hint, row_fixed, in.h, spacing);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const auto& c = children[i];
    const std::size_t col = i % ncols, row = i / ncols;
    double x = in.x;
    for (std::size_t k = 0; k < col; ++k) x += widths[k] + spacing;
    double top = in.y + in.h;
    for (std::size_t k = 0; k < row; ++k) top -= heights[k] + spacing;
    BoxF b = c.own;
    b.w = c.hints.size.x ? widths[col] : c.own.w;
    b.h = c.hints.size.y ? heights[row] : c.own.h;
    b.x = x;
    // The top edge is aligned with the row's, so a child lower than its row leaves the gap below
    // it.
    b.y = top - b.h;
    out.push_back(b);
  }
  return out;
}

}  // namespace widgetry
