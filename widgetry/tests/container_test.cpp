/*
 * Checks where the float, box and grid layouts put real child widgets, in Qt's pixel coordinates
 * with y growing downwards. The tests size a layout, give it children with hints and compare their
 * geometry. Children passed to add_widget are placed at once, while those created with the grid as
 * parent wait for a posted layout request.
 */
#include <widgetry/box_layout.h>
#include <widgetry/float_layout.h>
#include <widgetry/grid_layout.h>

#include <testsupport/gui_app.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

using widgetry::BoxLayout;
using widgetry::FloatLayout;
using widgetry::Orientation;

class ContainerTest : public testsupport::GuiTest {
 protected:
};

TEST_F(ContainerTest, FloatLayoutFlipsYIntoQtCoordinates) {
  FloatLayout root;
  root.resize(400, 300);
  root.show();
  auto* bottom = new QWidget;
  widgetry::set_hints(bottom, {{0.5, 0.1}, widgetry::PosHint().with_x(0).with_y(0)});
  root.add_widget(bottom);
  // Hint y 0 is the bottom edge: the height is 0.1 * 300 = 30, so the Qt top is 300 - 30 = 270.
  EXPECT_EQ(bottom->geometry(), QRect(0, 270, 200, 30));
  // Changing the hints of a placed child lays it out again at once.
  widgetry::set_pos_hint(bottom, widgetry::PosHint().with_right(1).with_top(1));
  EXPECT_EQ(bottom->geometry(), QRect(200, 0, 200, 30));
  root.resize(800, 600);
  EXPECT_EQ(bottom->geometry(), QRect(400, 0, 400, 60));
}

TEST_F(ContainerTest, VerticalBoxPutsTheFirstChildOnTopAndSkipsUnmanagedChildren) {
  BoxLayout box(Orientation::vertical);
  box.resize(100, 200);
  auto* first = new QWidget;
  auto* second = new QWidget;
  auto* overlay = new QWidget(&box);
  widgetry::Container::set_unmanaged(overlay);
  overlay->setGeometry(1, 2, 3, 4);
  // The second child keeps its default hint, which weighs 1, so the 200 pixels split 3:1 into 150
  // and 50.
  widgetry::set_size_hint(first, 1, 3);
  box.add_widget(first);
  box.add_widget(second);
  EXPECT_EQ(first->geometry(), QRect(0, 0, 100, 150));
  EXPECT_EQ(second->geometry(), QRect(0, 150, 100, 50));
  EXPECT_EQ(overlay->geometry(), QRect(1, 2, 3, 4));
  // Removing does not delete the child, so the test does that itself.
  box.remove_widget(first);
  delete first;
  EXPECT_EQ(second->geometry(), QRect(0, 0, 100, 200));
}

TEST_F(ContainerTest, ChildCreatedWithTheLayoutAsParentIsPlacedOnTheNextTurn) {
  widgetry::GridLayout grid(2);
  grid.resize(200, 100);
  auto* a = new QWidget(&grid);
  auto* b = new QWidget(&grid);
  QCoreApplication::sendPostedEvents(&grid, QEvent::LayoutRequest);
  EXPECT_EQ(a->geometry(), QRect(0, 0, 100, 100));
  EXPECT_EQ(b->geometry(), QRect(100, 0, 100, 100));
}

}  // namespace
