// The frames of the three animations: the splash logo (a loop), the level-up star and the
// title-up crown (each shown over the records popup for about one and a half seconds). They
// are made to be played at 8 frames a second.
#pragma once

#include <QImage>

#include <vector>

namespace assetgen {

std::vector<QImage> splash_frames();    // 512 x 512, shown at 200 x 200
std::vector<QImage> level_up_frames();  // 600 x 600, shown at 300 x 300
std::vector<QImage> title_up_frames();  // 600 x 600, shown at 300 x 300

}  // namespace assetgen
