/*
 * Checks a check box that works alone or, with a group name, as a radio button among the boxes of
 * the same parent. The fixture puts the boxes side by side in one row widget and presses them with
 * the mouse. The group rule acts only on presses, so a test can first set several members from
 * code and then see one press put them in order.
 */
#include <testsupport/clock/virtual_clock.h>
#include <widgetry/scalable_check_box.h>

#include <testsupport/gui_app.h>

#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace {

using widgetry::ScalableCheckBox;

class ScalableCheckBoxTest : public testsupport::GuiTest {
 protected:
  ScalableCheckBox* make(const QString& group, int x) {
    // The row is the parent: it deletes the box with itself, and it makes boxes of the same group
    // name belong together.
    auto* box = new ScalableCheckBox(&row);
    box->set_group(group);
    box->setGeometry(x, 0, 32, 32);
    return box;
  }
  // Sends no release, so the state has to change on the press itself.
  void press(ScalableCheckBox* box) { QTest::mousePress(box, Qt::LeftButton, {}, QPoint(16, 16)); }
  testsupport::VirtualClock clock;
  QWidget row;
};

TEST_F(ScalableCheckBoxTest, WithoutGroupEachPressSwitchesAndAPressOutsideIsPassedOn) {
  ScalableCheckBox* box = make(QString(), 0);
  row.show();
  press(box);
  EXPECT_TRUE(box->active());
  press(box);
  EXPECT_FALSE(box->active());
  // The box ends at x = 32, so this press reaches only the row.
  QTest::mousePress(&row, Qt::LeftButton, {}, QPoint(100, 16));
  EXPECT_FALSE(box->active());
}

TEST_F(ScalableCheckBoxTest, GroupUnderOneParentActsAsRadioButtons) {
  std::array<ScalableCheckBox*, 3> members = {make("g", 0), make("g", 40), make("g", 80)};
  ScalableCheckBox* other = make("h", 120);
  ScalableCheckBox* loose = make(QString(), 160);
  row.resize(200, 32);
  row.show();
  other->set_active(true);
  loose->set_active(true);
  members[0]->set_active(true);
  members[2]->set_active(true);  // set from code: the group rule does not apply
  EXPECT_TRUE(members[0]->active());
  // Two members are active by now, and one press has to clear both.
  press(members[1]);
  EXPECT_FALSE(members[0]->active());
  EXPECT_TRUE(members[1]->active());
  EXPECT_FALSE(members[2]->active());
  // A member that is already on stays on, unlike a box without a group, which would switch off.
  press(members[1]);
  EXPECT_TRUE(members[1]->active());
  EXPECT_TRUE(other->active());
  EXPECT_TRUE(loose->active());
}

TEST_F(ScalableCheckBoxTest, DisabledBoxIsGreyAndIgnoresPresses) {
  ScalableCheckBox* box = make(QString(), 0);
  row.show();
  box->set_active(true);
  box->setEnabled(false);
  press(box);
  EXPECT_TRUE(box->active());
  // The fill is half transparent while the mark, in the same grey, stays opaque.
  EXPECT_EQ(box->fill_drawn(), (widgetry::Rgba{0.6, 0.6, 0.6, 0.5}));
  EXPECT_EQ(box->check_drawn(), (widgetry::Rgba{0.6, 0.6, 0.6, 1}));
  box->setEnabled(true);
  box->set_check_color({1, 0, 0, 1});
  EXPECT_EQ(box->check_drawn(), (widgetry::Rgba{1, 0, 0, 1})) << "a colour change redraws at once";
}

}  // namespace
