/*
 * Stacks the address, logo and notice into one centred column, taking any lack of height from the
 * logo alone.
 */
#include <tarnwick/app/splash_layout.h>

#include <algorithm>

namespace tarnwick::app {

SplashColumn splash_column(double screen_height, double gap, double logo_side, double link_height,
                           double message_height) {
  SplashColumn c;
  // Four gaps: two at the edges, two between. With height 300, gap 10, texts 40 and 80 and a logo
  // of 200, room is 140, so the logo shrinks to 140 and top is 10.
  const double room = screen_height - 4 * gap - link_height - message_height;
  c.logo_side = std::max(0.0, std::min(logo_side, room));
  const double column = link_height + gap + c.logo_side + gap + message_height;
  const double top = std::max(gap, (screen_height - column) / 2);
  c.link_center_y = top + link_height / 2;
  c.logo_center_y = top + link_height + gap + c.logo_side / 2;
  c.message_center_y = top + link_height + gap + c.logo_side + gap + message_height / 2;
  return c;
}

}  // namespace tarnwick::app
