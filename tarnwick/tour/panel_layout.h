// The arithmetic of the tour panel: its size from the window and the table's font size, its
// place beside the step's target (below or above, kept inside the overlay, on the other side
// when the asked one has no room), its message and buttons, and the arrow from the panel to
// the target. Window pixels with y upwards from the bottom edge; the overlay converts once when
// it draws.
#pragma once

#include <widgetry/geometry.h>

#include <functional>
#include <string_view>

namespace tarnwick::tour {

enum class PanelLocation { top, bottom };

// "top" is top; any other text is bottom.
PanelLocation panel_location_from(std::string_view text);
const char* to_text(PanelLocation location);

struct PanelInput {
  widgetry::BoxF overlay;  // the area the panel stays in
  widgetry::BoxF target;
  double pad = 12;  // margin to the overlay's edges, and part of the gap to the target
  PanelLocation location = PanelLocation::bottom;
  double font_size = 0;          // the table's base font size, pixels
  double density = 1;            // pixels per dp
  double min_button_height = 0;  // pixels: a phone's buttons are never lower (0: none)
};

struct PanelLayout {
  double avail_w = 0;
  double panel_w = 0;
  double inner_w = 0;  // the message's wrapping width
  double label_h = 0;
  double btn_w = 0;
  double btn_h = 0;
  double spacing = 0;
  double panel_h = 0;
  double bottom_y = 0;  // the panel's bottom edge below the target, before clamping
  double top_y = 0;     // above it
  double bottom_y_clamped = 0;
  double top_y_clamped = 0;
  PanelLocation side = PanelLocation::bottom;  // where the panel went
  widgetry::BoxF panel;
  widgetry::BoxF msg;
  widgetry::BoxF skip;
  widgetry::BoxF next;
};

// `text_height` measures the message wrapped at the width it is given (the label's rendered
// height), which is known only once the panel's width is.
PanelLayout layout_panel(const PanelInput& in, const std::function<double(double)>& text_height);

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Arrow {
  Point start;      // on the panel's edge that faces the target
  Point tip;        // short of the target's centre
  Point shaft_end;  // the middle of the head's base
  Point left;
  Point right;
};

// From the middle of the panel's edge on the target's side to the target's centre.
Arrow arrow_geometry(const widgetry::BoxF& panel, PanelLocation side, const widgetry::BoxF& target,
                     double density);

}  // namespace tarnwick::tour
