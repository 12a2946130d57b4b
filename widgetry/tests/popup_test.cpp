/*
 * Opens popups over a 400 by 300 window and checks where the panel lies, which clicks close it and
 * what is painted. The popup itself covers the whole window as an overlay, while the panel is a
 * rectangle inside it, given by size hints or by a fixed size. Clicks are therefore sent to the
 * popup, and their position decides whether they hit the panel.
 */
#include <widgetry/float_layout.h>
#include <widgetry/popup.h>

#include <testsupport/gui_app.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PopupTest : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    window.resize(400, 300);
    window.show();
  }
  widgetry::FloatLayout window;
};

TEST_F(PopupTest, OpensOverTheWindowWithARelativePanelAndKeepsOutOfTheLayout) {
  widgetry::Popup popup;
  popup.set_size_hint(0.5, 0.8);
  auto* content = new QWidget;
  popup.set_content(content);
  QSignalSpy opened(&popup, &widgetry::Popup::opened);
  popup.open(&window);
  EXPECT_TRUE(popup.is_open());
  EXPECT_EQ(opened.count(), 1);
  EXPECT_EQ(popup.geometry(), window.rect());
  // Half of 400 is 200 wide and 0.8 of 300 is 240 high; centring leaves 100 at the left and 30 at
  // the top.
  EXPECT_EQ(popup.panel_rect(), QRect(100, 30, 200, 240));
  EXPECT_TRUE(popup.panel_rect().contains(content->geometry()));
  window.do_layout();
  EXPECT_EQ(popup.geometry(), window.rect()) << "the layout must not place the overlay";
  window.resize(800, 600);
  // The open popup follows the window without being opened again.
  EXPECT_EQ(popup.panel_rect(), QRect(200, 60, 400, 480));
  // Without hints the fixed size applies: (800 - 100) / 2 = 350 and (600 - 50) / 2 = 275.
  popup.set_size_hint(std::nullopt, std::nullopt);
  popup.set_panel_size(QSize(100, 50));
  EXPECT_EQ(popup.panel_rect(), QRect(350, 275, 100, 50));
  // A little above the middle: y counts upwards.
  popup.set_panel_pos_hint(widgetry::PosHint().with_center_x(0.5).with_center_y(0.6));
  // A centre at 0.6 from the bottom is 240 from the top of 600; less half the panel's height, 25,
  // that gives 215.
  EXPECT_EQ(popup.panel_rect(), QRect(350, 215, 100, 50));
}

TEST_F(PopupTest, TouchOutsideDismissesOnlyWithAutoDismissAndInsideNever) {
  for (bool auto_dismiss : {true, false}) {
    widgetry::Popup popup;
    popup.set_size_hint(0.5, 0.5);
    popup.set_auto_dismiss(auto_dismiss);
    QSignalSpy dismissed(&popup, &widgetry::Popup::dismissed);
    popup.open(&window);
    // The panel is 200 by 150 at (100, 75), so this point is its centre and (5, 5) below is
    // outside.
    QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_TRUE(popup.is_open());
    QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(popup.is_open(), !auto_dismiss);
    EXPECT_EQ(dismissed.count(), auto_dismiss ? 1 : 0);
    popup.dismiss();
    EXPECT_FALSE(popup.is_open());
    // One signal in both rounds: dismissing a popup that is already closed emits nothing.
    EXPECT_EQ(dismissed.count(), 1);
  }
}

TEST_F(PopupTest, TitleIsDrawnInsideThePanelInItsColourOverTheDimmedWindow) {
  widgetry::Popup popup;
  popup.set_size_hint(0.5, 0.5);
  popup.set_title(QStringLiteral("WWWWWW"));
  popup.set_title_color({1, 0, 0, 1});
  popup.set_title_size(24);
  popup.set_title_align(widgetry::HAlign::center);
  popup.open(&window);
  const QImage img = testsupport::grab_image(popup);
  const QRect panel = popup.panel_rect();
  int red_inside = 0, red_outside = 0;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 80) ++(panel.contains(x, y) ? red_inside : red_outside);
    }
  }
  // A loose lower bound, since the exact number of red pixels depends on the font.
  EXPECT_GT(red_inside, 20);
  EXPECT_EQ(red_outside, 0);
  EXPECT_LT(img.pixelColor(2, 2).lightness(), 100) << "outside the panel the overlay dims";
}

}  // namespace
