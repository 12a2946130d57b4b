#include <tarnwick/table/card_overlap.h>

#include <algorithm>
#include <cmath>

namespace tarnwick::table {

namespace {

// The card pictures' corner radius and margin come to 8 % of their width; a little more is
// kept clear.
constexpr double CLEAR_EDGE = 0.1;

}  // namespace

QRect opaque_middle(const QRect& place) {
  const int edge =
      static_cast<int>(std::ceil(CLEAR_EDGE * std::min(place.width(), place.height())));
  return place.adjusted(edge, edge, -edge, -edge);
}

std::vector<QRegion> shown_parts(const std::vector<QRect>& places) {
  std::vector<QRegion> parts(places.size());
  QRegion covered;
  for (std::size_t i = places.size(); i-- > 0;) {
    parts[i] = QRegion(places[i]).subtracted(covered);
    const QRect middle = opaque_middle(places[i]);
    if (middle.isValid()) covered += middle;
  }
  return parts;
}

}  // namespace tarnwick::table
