// A top-level window paints into an image of its own size, made anew at each resize: 8 MB at
// 1920x1080, whose first fill faulted in each of its 4 KiB pages (some 2,000 faults, the larger
// part of the frame after a resize). Asked for huge pages before that fill, the same memory comes
// 2 MiB a fault.
#pragma once

#include <cstddef>
#include <cstdint>

class QRegion;
class QWidget;

namespace widgetry {

inline constexpr std::size_t HUGE_PAGE_BYTES = std::size_t{2} << 20;

struct ByteRange {
  std::uintptr_t begin = 0;
  std::size_t length = 0;
  bool operator==(const ByteRange&) const = default;
};

// The whole huge pages inside `bytes`: its start rounded up, its end down; empty when none fits.
ByteRange huge_page_part(ByteRange bytes);

// Fills `region` of `window` with its palette's window brush, as Qt fills a window's background,
// for a window that sets Qt::WA_OpaquePaintEvent and calls this first in its paint. A top-level
// window's pixels are first asked for huge pages (Linux): after a resize Qt has made the new
// image but touches it first in this fill.
void fill_window_background(QWidget* window, const QRegion& region);

}  // namespace widgetry
