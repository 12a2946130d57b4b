/*
 * Checks that a picture anchored to the screen keeps its lower-left corner there while its grid
 * cell moves, the screen grows and the picture itself is resized.
 */
#include <testsupport/gui_app.h>
#include <widgetry/anchored_child.h>
#include <widgetry/float_layout.h>
#include <widgetry/grid_layout.h>

#include <gtest/gtest.h>

namespace {

// A screen with a grid whose middle cell holds a picture placed by screen coordinates.
TEST(AnchoredChildTest, ThePictureKeepsItsScreenPlaceWhereverItsCellGoes) {
  testsupport::gui_app();
  widgetry::FloatLayout screen;
  screen.resize(800, 600);
  auto* grid = new widgetry::GridLayout(3);
  widgetry::set_size_hint(grid, 1.0, 0.5);
  widgetry::set_pos_hint(grid, widgetry::PosHint().with_x(0).with_y(0.25));
  auto* cell = new widgetry::FloatLayout();
  auto* picture = new QWidget();
  // Without size hints the picture keeps the 40x60 given below.
  widgetry::set_size_hint(picture, std::nullopt, std::nullopt);
  picture->resize(40, 60);
  cell->add_widget(picture);
  widgetry::anchor_to(picture, &screen, {100, 200});
  grid->add_widget(new QWidget());
  grid->add_widget(cell);
  grid->add_widget(new QWidget());
  screen.add_widget(grid);
  screen.show();

  // Mapped to the screen, so the offsets of the grid and the cell are included.
  const auto screen_box = [&] {
    return QRect(picture->mapTo(&screen, QPoint(0, 0)), picture->size());
  };
  // Lower-left corner at (100, 200) from the screen's lower-left: top at 600 - 200 - 60.
  EXPECT_EQ(screen_box(), QRect(100, 340, 40, 60));
  widgetry::set_pos_hint(grid, widgetry::PosHint().with_x(0).with_y(0.1));
  EXPECT_EQ(screen_box(), QRect(100, 340, 40, 60)) << "the grid moved, the picture did not";
  // Qt measures from the top, so a fixed distance from the lower edge gives a new top: 700 - 200 -
  // 60 = 440.
  screen.resize(800, 700);
  EXPECT_EQ(screen_box(), QRect(100, 440, 40, 60)) << "kept from the lower edge";
  // The corner stays and the picture grows upward: 700 - 200 - 80 = 420.
  picture->resize(50, 80);
  EXPECT_EQ(screen_box(), QRect(100, 420, 50, 80)) << "a new size keeps the lower-left corner";
}

}  // namespace
