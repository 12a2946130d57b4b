#include <widgetry/backing_store_pages.h>

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace widgetry {

ByteRange huge_page_part(ByteRange bytes) {
  constexpr std::uintptr_t MASK = HUGE_PAGE_BYTES - 1;
  const std::uintptr_t end = bytes.begin + bytes.length;
  if (end < bytes.begin || bytes.begin > UINTPTR_MAX - MASK) return {};
  const std::uintptr_t first = (bytes.begin + MASK) & ~MASK;
  const std::uintptr_t last = end & ~MASK;
  if (last <= first) return {};
  return {first, last - first};
}

namespace {

void advise_huge_pixel_pages(QWidget* window) {
#ifdef __linux__
  QBackingStore* store = window->isWindow() ? window->backingStore() : nullptr;
  if (store == nullptr) return;
  QPaintDevice* device = store->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return;
  const auto* image = static_cast<const QImage*>(device);
  // constBits: the address only, without detaching the image.
  const ByteRange part = huge_page_part({reinterpret_cast<std::uintptr_t>(image->constBits()),
                                         static_cast<std::size_t>(image->sizeInBytes())});
  // The window paints every frame, its image is new only after a resize: advise each image once.
  // Painting is on the GUI thread only; another window in between costs one repeated call.
  static ByteRange advised;
  if (part.length == 0 || part == advised) return;
  advised = part;
  madvise(reinterpret_cast<void*>(part.begin), part.length, MADV_HUGEPAGE);
#else
  (void)window;
#endif
}

}  // namespace

void fill_window_background(QWidget* window, const QRegion& region) {
  advise_huge_pixel_pages(window);
  QPainter painter(window);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const QBrush brush = window->palette().window();
  for (const QRect& rect : region) painter.fillRect(rect, brush);
}

}  // namespace widgetry
