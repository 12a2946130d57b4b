// Where each card of a fan of overlapping cards shows: a card is drawn only there, so a hand
// redraw costs about one card's area and a strip of each other card, not every card whole.
#pragma once

#include <QRect>
#include <QRegion>

#include <vector>

namespace tarnwick::table {

// The middle of a card's place that its picture fills: inside the rounded corners and the
// margin, which let the card beneath show through.
QRect opaque_middle(const QRect& place);

// For each of `places`, drawn in that order, the part of it that no later card's opaque middle
// covers.
std::vector<QRegion> shown_parts(const std::vector<QRect>& places);

}  // namespace tarnwick::table
