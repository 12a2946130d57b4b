/*
 * Checks the texts of the invitation and referral popups, then drives both popups through real
 * mouse clicks in a shown window. The text functions are called directly with a Chinese flag,
 * while the popup tests find widgets by object name, so those names are part of what is tested.
 * Each click also moves a virtual clock on, so nothing here waits for real time.
 */
#include <buddyboard/invite_popups.h>

#include <testsupport/clock/virtual_clock.h>
#include <testsupport/gui_app.h>
#include <widgetry/rounded_label.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace buddyboard {
namespace {

class InvitePopupsTest : public testsupport::GuiTest {
 protected:
  InvitePopupsTest() {
    window.resize(1280, 720);
    window.show();
  }
  void click(QWidget* w) {
    // A failed ASSERT leaves only this helper, not the calling test, so a missing button is
    // reported and the test carries on with its later checks.
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    // Time moves by hand: half a virtual second passes, then events are processed, so that timed
    // and queued work set off by the click can run before the caller looks at the result.
    clock.advance(0.5);
    QCoreApplication::processEvents();
  }
  testsupport::VirtualClock clock;
  QWidget window;
  PopupFont font{{}, 14};
};

TEST_F(InvitePopupsTest, TheTextsOfBothLanguages) {
  EXPECT_EQ(invite_message("a@x", false),
            "User a@x has not registered yet.\nPlease send invitation first.");
  EXPECT_EQ(invite_message("a@x", true),
            QString::fromUtf8("用户 a@x 还没有注册。\n请先邀请他加入游戏。"));
  EXPECT_EQ(referral_subject("", false), "Invitation from ");
  EXPECT_EQ(referral_subject("Mei", true), "来自Mei的邀请");
  // A recipient of blanks only counts as empty and gives the prompt; any other is trimmed.
  EXPECT_EQ(referral_recipient("  ", false), "Please enter your friend's email");
  EXPECT_EQ(referral_recipient(" a@x ", true), "a@x");
  const std::string en = referral_message("Mei", false);
  EXPECT_EQ(en.find("Hello! I'm playing"), 0u);
  EXPECT_NE(en.find("Download the game at: https://www.tarnwick.com. \n"), std::string::npos);
  // "--- Your friend: Mei" is 20 characters long, so this pins the signature as the very end of
  // the message, with no line break after it.
  EXPECT_EQ(en.substr(en.size() - 20), "--- Your friend: Mei");
  EXPECT_NE(referral_message("", true).find("https://www.tarnwick.com/?lang=zh-hans。"),
            std::string::npos);
  // An empty nickname leaves the body ending at the colon once trimmed.
  EXPECT_EQ(referral_mail(" a ", "s", referral_message("", false) + "\n").body.back(), ':');
}

TEST_F(InvitePopupsTest, ConfirmHandsOverWhatTheFieldsHoldAndCancelNothing) {
  // Being empty tells "the callback was never called" apart from "it was called with empty texts".
  std::optional<ReferralMail> handed;
  auto* popup = open_referral_popup(&window, "", "Mei", false, font,
                                    [&](const ReferralMail& m) { handed = m; });
  auto* recipient = popup->findChild<QLineEdit*>("refer_input");
  auto* message = popup->findChild<QPlainTextEdit*>("message_input");
  ASSERT_NE(recipient, nullptr);
  // With no address given, the prompt is the field's real text, so the test replaces it before
  // confirming.
  EXPECT_EQ(recipient->text(), "Please enter your friend's email");
  recipient->setText("  bo@x.com ");
  message->setPlainText("  Come and play #1?  \n");
  click(popup->findChild<QWidget*>("refer_confirm"));
  ASSERT_TRUE(handed);
  EXPECT_EQ(handed->to_email, "bo@x.com");
  EXPECT_EQ(handed->subject, "Invitation from Mei");
  EXPECT_EQ(handed->body, "Come and play #1?");
  EXPECT_FALSE(popup->is_open());

  // Emptied again, or the mail from the first popup would still be here when the cancel is
  // checked.
  handed.reset();
  auto* second = open_referral_popup(&window, "x@y", "Mei", true, font,
                                     [&](const ReferralMail& m) { handed = m; });
  click(second->findChild<QWidget*>("refer_cancel"));
  EXPECT_FALSE(handed);
  EXPECT_FALSE(second->is_open());
}

TEST_F(InvitePopupsTest, TheNoticeNamesTheAddressAndClosesOnOk) {
  auto* popup = open_invite_popup(&window, "nobody@x.com", true, font);
  EXPECT_EQ(popup->title(), QString::fromUtf8("邀请好友"));
  auto* label = popup->findChild<widgetry::RoundedLabel*>("invite_label");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->text().startsWith("用户 nobody@x.com 还没有注册。"));
  EXPECT_FALSE(label->markup());
  click(popup->findChild<QWidget*>("invite_ok"));
  EXPECT_FALSE(popup->is_open());
}

}  // namespace
}  // namespace buddyboard
