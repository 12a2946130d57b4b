/*
 * Runs layout_faults over small windows built by hand and counts the lines it returns. The cases
 * cover text that overflows its label or the window, text in a scrolling list, and a button under
 * the minimum height. Each window lives on the stack and owns its widgets, so they are gone before
 * the next case starts.
 */
#include <testsupport/gui_app.h>
#include <testsupport/shots/layout_check.h>
#include <widgetry/label.h>
#include <widgetry/rounded_button.h>

#include <QScrollArea>

#include <gtest/gtest.h>

namespace testsupport::shots {
namespace {

class LayoutCheck : public GuiTest {};

widgetry::Label* label_in(QWidget* parent, const QString& text, QRect geometry) {
  auto* label = new widgetry::Label(parent);
  label->setObjectName(QStringLiteral("probe"));
  label->set_font_size(20);
  label->set_text(text);
  label->setGeometry(geometry);
  return label;
}

TEST_F(LayoutCheck, FindsTextThatDoesNotFitWhereItIsDrawn) {
  const struct {
    const char* name;
    const char* text;
    QRect geometry;
    bool wrap = false;
    bool shorten = false;
    bool cut;
  } cases[] = {
      {"fits", "Close", {10, 10, 200, 40}, false, false, false},
      {"too wide", "A caption far wider than its box", {10, 10, 60, 40}, false, false, true},
      {"too wide, shortened",
       "A caption far wider than its box",
       {10, 10, 60, 40},
       false,
       true,
       false},
      {"six lines in two lines' height", "1\n2\n3\n4\n5\n6", {10, 10, 200, 60}, false, false, true},
      {"wrapped past its bottom",
       "one two three four five six seven",
       {10, 10, 60, 60},
       true,
       false,
       true},
      {"its box beyond the window", "Close", {10, 280, 200, 40}, false, false, true},
  };
  // The last case is about the parent: its label reaches from 280 to 320 in a window 300 high, so
  // the window cuts text that fits the label.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    window.resize(300, 300);
    widgetry::Label* label = label_in(&window, QString::fromUtf8(c.text), c.geometry);
    label->set_wrap(c.wrap);
    label->set_shorten(c.shorten);
    window.show();
    // A minimum of 0 turns the button check off. cut_by stops at the first rectangle that cuts the
    // text, so a label gives at most one line.
    const auto faults = layout_faults(window, 0);
    EXPECT_EQ(faults.size(), c.cut ? 1u : 0u) << ::testing::PrintToString(faults);
  }
}

TEST_F(LayoutCheck, TextBelowAScrollingListsFoldIsReachable) {
  QWidget window;
  window.resize(300, 100);
  auto* list = new QScrollArea(&window);
  list->setGeometry(0, 0, 300, 100);
  auto* content = new QWidget();
  content->resize(280, 400);
  label_in(content, QStringLiteral("Row 9"), {0, 350, 200, 40});
  // setWidget puts content under the list's viewport, which is where cut_by ends its walk. The row
  // spans 350 to 390: inside the content's 400, outside the window's 100.
  list->setWidget(content);
  window.show();
  EXPECT_TRUE(layout_faults(window, 0).empty());
}

TEST_F(LayoutCheck, FindsButtonsTooSmallToTap) {
  QWidget window;
  window.resize(400, 300);
  auto* small = new widgetry::RoundedButton(QStringLiteral("OK"), &window);
  small->set_box_geometry({10, 10, 120, 30});
  small->set_font_size(12);  // its caption fits
  auto* large = new widgetry::RoundedButton(QStringLiteral("OK"), &window);
  large->set_box_geometry({10, 100, 120, 44});
  window.show();
  const auto faults = layout_faults(window, 40);
  // The height decides here: 30 is under 40, while 44 and both widths of 120 are enough.
  EXPECT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_TRUE(layout_faults(window, 0).empty());
}

}  // namespace
}  // namespace testsupport::shots
