// Frame animations are zip archives of pictures, played in the order of their entry names.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace widgetry {

// Whether a source names a frame animation (a ".zip", in any case).
bool is_frame_archive(const QString& source);

struct FrameArchive {
  // The encoded pictures, in name order; entries that are folders or no pictures by their
  // extension are left out.
  std::vector<QByteArray> frames;
  // Why the archive could not be read; empty when it was.
  QString error;
};

// Reads the archive at `file`. An archive that cannot be opened or read, or that holds an
// entry or a total beyond sane sizes, gives no frames and an error.
FrameArchive read_frame_archive(const QString& file);

}  // namespace widgetry
