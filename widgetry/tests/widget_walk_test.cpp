/*
 * Checks the order and limits of the widget walk on a hand-built tree, then uses the walk to
 * recolour themed widgets found by a cast. Results are compared by object name, so a wrong order
 * shows up as readable names.
 */
#include <widgetry/float_layout.h>
#include <widgetry/rounded_button.h>
#include <widgetry/rounded_label.h>
#include <widgetry/tests/gui_app.h>
#include <widgetry/widget_walk.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// setParent() appends to the parent's children, so the order of these calls is the sibling order
// the walk reports. The parent then owns the widget, and the tests delete nothing.
QWidget* named(QWidget* w, const char* name, QWidget* parent) {
  w->setObjectName(QString::fromLatin1(name));
  w->setParent(parent);
  return w;
}

std::vector<QString> names(const std::vector<QWidget*>& widgets) {
  std::vector<QString> out;
  for (QWidget* w : widgets) out.push_back(w->objectName());
  return out;
}

class WidgetWalkTest : public widgetry_test::GuiTest {};

// window > app > [screens > [splash, table > [a > [a1], b], other], overlay]; a popup beside app.
TEST_F(WidgetWalkTest, VisitsTheSubtreeThenWhatFollowsItInItsWindowButNoOtherWindow) {
  QWidget window;
  window.setObjectName("window");
  QWidget* app = named(new QWidget, "app", &window);
  QWidget* screens = named(new QWidget, "screens", app);
  named(new QWidget, "splash", screens);
  QWidget* table = named(new QWidget, "table", screens);
  QWidget* a = named(new QWidget, "a", table);
  named(new QWidget, "a1", a);
  named(new QWidget, "b", table);
  named(new QWidget, "other", screens);
  named(new QWidget, "overlay", app);
  named(new QWidget, "popup", &window);
  // The Qt::Window flag makes this a separate window although its parent is table, so it must be
  // skipped even inside the walked subtree.
  auto* own_window = new QWidget(table, Qt::Window);
  own_window->setObjectName("own_window");

  // splash is absent because it comes before table among its siblings; popup is absent because the
  // climb stops at app, whose parent is the window.
  EXPECT_EQ(names(widgetry::walk(table)),
            (std::vector<QString>{"table", "a", "a1", "b", "other", "overlay"}));
  // From the window itself: its whole tree, the popup too, but not the other window.
  const auto all = names(widgetry::walk(&window));
  // The ten named descendants plus the window itself.
  EXPECT_EQ(all.size(), 11u);
  EXPECT_EQ(std::count(all.begin(), all.end(), QStringLiteral("own_window")), 0);
  EXPECT_TRUE(widgetry::walk(nullptr).empty());
}

TEST_F(WidgetWalkTest, RoundedButtonsAndLabelsShareTheThemedInterface) {
  widgetry::FloatLayout root;
  auto* button = new widgetry::RoundedButton(QStringLiteral("b"), &root);
  auto* label = new widgetry::RoundedLabel(QStringLiteral("l"), &root);
  // A plain label is walked too but must fail the cast below, which keeps the count at 2.
  new widgetry::Label(&root);
  int themed = 0;
  for (QWidget* w : widgetry::walk(&root)) {
    if (auto* t = dynamic_cast<widgetry::Themed*>(w)) {
      t->set_bg_color({0.4, 0.4, 0.3, 1});
      t->set_text_color({1, 1, 1, 1});
      ++themed;
    }
  }
  EXPECT_EQ(themed, 2);
  EXPECT_EQ(button->bg_color_value(), (widgetry::Rgba{0.4, 0.4, 0.3, 1}));
  EXPECT_EQ(button->text_color(), (widgetry::Rgba{1, 1, 1, 1}));
  EXPECT_EQ(label->bg_color_value(), (widgetry::Rgba{0.4, 0.4, 0.3, 1}));
  EXPECT_EQ(label->color(), (widgetry::Rgba{1, 1, 1, 1}));
}

}  // namespace
