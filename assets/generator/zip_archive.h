// Frame animations are zip archives of numbered PNG frames, played in name order.
#pragma once

#include <QByteArray>
#include <QImage>

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

// The archive bytes of the named files, stored uncompressed (PNG data is compressed already)
// with a fixed time stamp so that every build writes the same bytes; throws on a libzip error.
QByteArray zip_archive(const std::vector<std::pair<std::string, QByteArray>>& files);

// "frame_00.png", "frame_01.png", ... holding the frames in order.
QByteArray frame_archive(const std::vector<QImage>& frames);

}  // namespace assetgen
