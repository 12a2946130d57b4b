#include <widgetry/backing_store_pages.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using widgetry::ByteRange;
using widgetry::HUGE_PAGE_BYTES;

// Only whole huge pages inside the window's pixels are advised: the bytes around them may belong
// to other allocations.
TEST(BackingStorePagesTest, TheHugePagePartIsTheWholeAlignedPagesInside) {
  constexpr std::uintptr_t H = HUGE_PAGE_BYTES;
  const struct {
    ByteRange bytes, part;
  } cases[] = {
      {{H, 2 * H}, {H, 2 * H}},             // aligned at both ends
      {{H + 16, 8294400}, {2 * H, 2 * H}},  // 1920x1080 from just past a page
      {{H - 4096, H + 8192}, {H, H}},       // one page with a little each side
      {{H + 4096, H}, {}},                  // as long as a page, but across two
      {{H + 4096, 100}, {}},                // short
      {{3 * H - 8, 16}, {}},                // across a boundary, short
      {{0, 0}, {}},                         // nothing
      {{UINTPTR_MAX - H, H}, {}},           // at the top of the address space
      {{UINTPTR_MAX - 100, 1000}, {}},      // wraps
  };
  for (const auto& c : cases) {
    EXPECT_EQ(widgetry::huge_page_part(c.bytes), c.part) << c.bytes.begin << " " << c.bytes.length;
  }
}

}  // namespace
