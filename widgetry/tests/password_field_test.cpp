/*
 * Drives a password entry and its eye button with simulated keys and clicks, and checks that the
 * echo mode, the eye picture and the stored text agree. The eye ignores a second press that comes
 * too soon, so the fixture holds a virtual clock and the tests move time by hand instead of
 * sleeping.
 */
#include <testsupport/clock/virtual_clock.h>
#include <widgetry/password_field.h>

#include <testsupport/gui_app.h>

#include <QTest>

#include <gtest/gtest.h>

namespace {

using widgetry::PasswordField;

class PasswordFieldTest : public testsupport::GuiTest {
 protected:
  PasswordFieldTest() {
    field.resize(300, 40);
    field.show();
  }
  void press_eye() {
    QTest::mousePress(field.toggle_btn(), Qt::LeftButton, {}, field.toggle_btn()->rect().center());
    QTest::mouseRelease(field.toggle_btn(), Qt::LeftButton, {},
                        field.toggle_btn()->rect().center());
  }
  // Declared before the field, so the clock is constructed first and outlives it.
  testsupport::VirtualClock clock;
  PasswordField field;
};

TEST_F(PasswordFieldTest, StartsHiddenWithTheClosedEyeAndTheEntryOnTheLeft) {
  EXPECT_FALSE(field.revealed());
  EXPECT_EQ(field.password_input()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(field.toggle_btn()->source(), QStringLiteral("images/eye_closed.png"));
  EXPECT_TRUE(field.text().isEmpty());
  EXPECT_FALSE(field.toggle_btn()->hover_enabled());
  const QRect entry = field.password_input()->geometry(), eye = field.toggle_btn()->geometry();
  EXPECT_LT(entry.right(), eye.left());
  // A 4 to 1 split: a field 300 wide gives roughly 240 to the entry and 60 to the eye. The
  // tolerance of 2 absorbs rounding.
  EXPECT_NEAR(entry.width(), 4 * eye.width(), 2);
}

TEST_F(PasswordFieldTest, EyeRevealsAndHidesOncePerBurstAndTextComesBackUntrimmed) {
  QTest::keyClicks(field.password_input(), QStringLiteral("  s3cret "));
  QTest::keyClick(field.password_input(), Qt::Key_Return);
  press_eye();
  EXPECT_TRUE(field.revealed());
  EXPECT_EQ(field.password_input()->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(field.toggle_btn()->source(), QStringLiteral("images/eye_open.png"));
  clock.advance(0.1);
  press_eye();  // within 0.15 s: no change
  EXPECT_TRUE(field.revealed());
  // Now 0.3 s after the accepted press and 0.2 s after the ignored one, so this press counts from
  // either.
  clock.advance(0.2);
  press_eye();
  EXPECT_FALSE(field.revealed());
  EXPECT_EQ(field.toggle_btn()->source(), QStringLiteral("images/eye_closed.png"));
  // The spaces at both ends survive, and the Return key added nothing.
  EXPECT_EQ(field.text(), QStringLiteral("  s3cret "));
}

TEST_F(PasswordFieldTest, MaskCharacterIsTheOneGivenAtConstruction) {
  PasswordField dotted(16, QChar(0x2022));
  // The style sheet carries the character as a decimal code point, here 8226.
  EXPECT_TRUE(dotted.password_input()->styleSheet().contains(QString::number(0x2022)));
}

}  // namespace
