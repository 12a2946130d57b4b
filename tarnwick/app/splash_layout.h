// Where the splash puts its three lines: the site's address above the logo, the connection
// notice below it, the three as one column in the middle of the screen. The logo gives up size
// on a short screen (a phone held sideways), so that neither text lies over it or leaves the
// screen. Pixels, y downwards from the screen's top edge.
#pragma once

namespace tarnwick::app {

struct SplashColumn {
  double logo_side = 0;
  double link_center_y = 0;
  double logo_center_y = 0;
  double message_center_y = 0;
};

// `link_height` and `message_height` are the heights of the texts as drawn; `gap` lies between
// the three and at the screen's edges; `logo_side` is the logo's own size.
SplashColumn splash_column(double screen_height, double gap, double logo_side, double link_height,
                           double message_height);

}  // namespace tarnwick::app
