#include <tarnwick/app/app_window.h>
#include <testsupport/clock/eventually.h>
#include <testsupport/gui_app.h>
#include <widgetry/backing_store_pages.h>

#include <QBackingStore>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using tarnwick::app::AppWindow;

// A window as the program builds it: a root over the window and, on it, parts that keep their
// places when the window's size changes.
std::unique_ptr<AppWindow> shown_window(QSize size) {
  auto window = std::make_unique<AppWindow>();
  window->set_clear_color(QColor(20, 90, 60));
  auto* root = new QWidget;
  for (const auto& [rect, color] : {std::pair{QRect(10, 10, 200, 80), QColor(200, 40, 40)},
                                    std::pair{QRect(300, 500, 600, 120), QColor(30, 30, 220)}}) {
    auto* part = new QWidget(root);
    part->setGeometry(rect);
    part->setAutoFillBackground(true);
    QPalette palette = part->palette();
    palette.setColor(QPalette::Window, color);
    part->setPalette(palette);
  }
  window->set_root(root);
  window->resize(size);
  window->show();
  return window;
}

// The pixels the window shows, once it has painted at `size`.
QImage pixels_at(AppWindow& window, QSize size) {
  QBackingStore* store = window.backingStore();
  const bool painted = testsupport::eventually(
      [&] { return store != nullptr && store->size() == size && window.isVisible(); });
  EXPECT_TRUE(painted);
  QCoreApplication::processEvents();
  const auto* image = static_cast<const QImage*>(store->paintDevice());
  return image->copy();
}

TEST(AppWindowTest, AResizedWindowShowsWhatAWindowBuiltAtThatSizeShows) {
  testsupport::gui_app();
  for (const auto& [first, then] : {std::pair{QSize(800, 600), QSize(1920, 1080)},
                                    std::pair{QSize(1920, 1080), QSize(1280, 720)}}) {
    const auto resized = shown_window(first);
    pixels_at(*resized, first);
    resized->resize(then);
    const QImage after = pixels_at(*resized, then);
    const auto fresh = shown_window(then);
    EXPECT_EQ(after, pixels_at(*fresh, then)) << then.width();
  }
}

#ifdef __linux__
// The kernel's flags of the mapping that holds `address` (a line of /proc/self/smaps).
std::string mapping_flags(std::uintptr_t address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> from >> dash >> to && dash == '-') {
      inside = from <= address && address < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return {};
}

// After a resize the window's new pixels are in memory the kernel backs with huge pages.
TEST(AppWindowTest, ItsPixelsAfterAResizeAreAskedForHugePages) {
  if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
    GTEST_SKIP() << "this kernel has no transparent huge pages";
  testsupport::gui_app();
  const auto window = shown_window(QSize(1280, 720));
  pixels_at(*window, QSize(1280, 720));
  window->resize(1920, 1080);
  pixels_at(*window, QSize(1920, 1080));
  const auto* image = static_cast<const QImage*>(window->backingStore()->paintDevice());
  const widgetry::ByteRange part =
      widgetry::huge_page_part({reinterpret_cast<std::uintptr_t>(image->constBits()),
                                static_cast<std::size_t>(image->sizeInBytes())});
  ASSERT_GT(part.length, 0u);
  EXPECT_NE(mapping_flags(part.begin).find(" hg"), std::string::npos) << mapping_flags(part.begin);
}
#endif

}  // namespace
