/*
 * Works out the tour panel and its arrow as pure arithmetic on boxes, with no widgets and no state
 * kept between calls. layout_panel fixes the widths first, because the message's height can only
 * be measured at the inner width; the heights, the place beside the target and the inner boxes
 * then follow in that order. arrow_geometry takes the finished panel and the side it ended on,
 * which can differ from the side asked for.
 */
#include <tarnwick/tour/panel_layout.h>

#include <algorithm>
#include <cmath>

namespace tarnwick::tour {

namespace {

// The panel's box: its padding (left, top), the gap between message and buttons, and the
// button row's own spacing and spacer, which are plain pixels.
constexpr double PANEL_PAD_LEFT_DP = 4;
constexpr double PANEL_PAD_TOP_DP = 1;
constexpr double PANEL_GAP_DP = 2;
constexpr double ROW_SPACING = 10;
constexpr double ROW_SPACER = 10;

}  // namespace

PanelLocation panel_location_from(std::string_view text) {
  return text == "top" ? PanelLocation::top : PanelLocation::bottom;
}

const char* to_text(PanelLocation location) {
  return location == PanelLocation::top ? "top" : "bottom";
}

PanelLayout layout_panel(const PanelInput& in, const std::function<double(double)>& text_height) {
  const auto dp = [&in](double v) { return v * in.density; };
  const widgetry::BoxF& o = in.overlay;
  const widgetry::BoxF& t = in.target;
  const double pad = in.pad;
  const double font = in.font_size;
  const double o_right = o.x + o.w;
  const double o_top = o.y + o.h;

  PanelLayout out;
  out.avail_w = std::max(0.6 * o.w - 2 * pad, dp(40));
  // The cap by avail_w comes last and beats the dp(100) floor: with avail_w at 40, the floor gives
  // 100 and the cap brings the panel back to 40.
  out.panel_w = std::min(std::max(0.82 * out.avail_w, dp(100)), out.avail_w);
  out.inner_w = std::max(out.panel_w - dp(4), dp(2));
  out.label_h = std::max(text_height(out.inner_w), 2 * font);
  // The row follows 6% of the overlay's height between 1 and 1.2 font sizes; min_button_height is
  // applied last and can lift it above that range.
  out.btn_h = std::max(std::min(1.2 * font, std::max(font, 0.06 * o.h)), in.min_button_height);
  out.btn_w = std::min(4 * font, std::max(2 * font, 0.26 * out.panel_w));
  out.spacing = std::min(dp(4), std::max(dp(2), 0.012 * o.h));
  out.panel_h = dp(4) + out.label_h + out.spacing + out.btn_h + dp(8);

  const double target_cx = t.x + t.w / 2;
  double px = target_cx - out.panel_w / 2;
  // The left margin is applied last, so a panel too wide for the overlay starts at o.x + pad and
  // overruns on the right.
  px = std::max(std::min(o_right - out.panel_w - pad, px), o.x + pad);

  const double gap = pad + dp(10);
  out.bottom_y = t.y - out.panel_h - gap;
  out.top_y = t.y + t.h + gap;
  const double highest = o_top - out.panel_h - pad;
  const double lowest = o.y + pad;
  // Here too the lower bound wins: when the panel is taller than the room, highest falls below
  // lowest and the panel sits at lowest.
  out.bottom_y_clamped = std::max(std::min(highest, out.bottom_y), lowest);
  out.top_y_clamped = std::max(std::min(highest, out.top_y), lowest);

  // The side is judged on the unclamped position, and an exact fit keeps the side asked for. The
  // other side is not tested for room; its clamped position is used as it is.
  if (in.location == PanelLocation::top) {
    out.side = out.top_y > highest ? PanelLocation::bottom : PanelLocation::top;
  } else {
    out.side = out.bottom_y < lowest ? PanelLocation::top : PanelLocation::bottom;
  }
  const double py = out.side == PanelLocation::top ? out.top_y_clamped : out.bottom_y_clamped;
  out.panel = {px, py, out.panel_w, out.panel_h};

  // Top down: the message under the top padding, then the row of buttons as high as they are.
  const double left = px + dp(PANEL_PAD_LEFT_DP);
  out.msg = {left, py + out.panel_h - dp(PANEL_PAD_TOP_DP) - out.label_h, out.inner_w, out.label_h};
  const double row_y = out.msg.y - dp(PANEL_GAP_DP) - out.btn_h;
  out.skip = {left, row_y, out.btn_w, out.btn_h};
  // The row spacing counts twice, once on each side of the spacer, which puts 30 pixels between
  // the buttons at any density.
  out.next = {left + out.btn_w + 2 * ROW_SPACING + ROW_SPACER, row_y, out.btn_w, out.btn_h};
  return out;
}

Arrow arrow_geometry(const widgetry::BoxF& panel, PanelLocation side, const widgetry::BoxF& target,
                     double density) {
  const double head_len = 16 * density;
  const double tip_backoff = 6 * density;
  const double head_half_w = 8 * density;

  Arrow a;
  // The edge facing the target: the bottom one for a panel above it, the top one for a panel
  // below.
  a.start = {panel.x + panel.w / 2, side == PanelLocation::top ? panel.y : panel.y + panel.h};
  const Point centre{target.x + target.w / 2, target.y + target.h / 2};
  const double dx = centre.x - a.start.x;
  const double dy = centre.y - a.start.y;
  // Below 0.0001 the direction is replaced by (0, 1), which avoids a division by zero.
  const double length = std::sqrt(dx * dx + dy * dy);
  // A target centred on the start still gets an arrow, pointing up.
  const double ux = length < 0.0001 ? 0.0 : dx / length;
  const double uy = length < 0.0001 ? 1.0 : dy / length;

  a.tip = {centre.x - ux * tip_backoff, centre.y - uy * tip_backoff};
  a.shaft_end = {a.tip.x - ux * head_len, a.tip.y - uy * head_len};
  // The direction turned a quarter counterclockwise with y upwards, so left and right are as seen
  // looking towards the tip.
  const double perp_x = -uy;
  const double perp_y = ux;
  a.left = {a.shaft_end.x + perp_x * head_half_w, a.shaft_end.y + perp_y * head_half_w};
  a.right = {a.shaft_end.x - perp_x * head_half_w, a.shaft_end.y - perp_y * head_half_w};
  return a;
}

}  // namespace tarnwick::tour
