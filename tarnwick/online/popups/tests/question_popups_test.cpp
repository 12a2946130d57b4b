/*
 * Checks the two popups that put a question to the user: an invitation to a table and a request to
 * join the user's own. Each fixture opens its popup with callbacks that write the answer and the
 * name into a list, so one comparison shows which popup answered, in which order and how often.
 * The texts and the limit on open popups are checked too. Time-outs run on the virtual clock, and
 * an unanswered popup must close without calling anything.
 */
#include <tarnwick/online/popups/join_request_popup.h>
#include <tarnwick/online/popups/open_popups.h>
#include <tarnwick/online/popups/table_invite_popup.h>
#include <tarnwick/online/popups/tests/popup_test_support.h>

#include <widgetry/rounded_button.h>
#include <widgetry/rounded_label.h>

#include <QPointer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::online::testing {
namespace {

TEST(InvitationTextsTest, TheNameThenTheInvitationOnTwoLines) {
  EXPECT_EQ(invitation_message("Bo", false),
            "Bo is inviting you to play together! \nDo you want to join?");
  EXPECT_EQ(invitation_message("Bo", true), QString::fromUtf8("Bo 邀请您一起玩！\n您愿意加入吗？"));
  EXPECT_EQ(join_request_message("Cy", false), "Cy requests to join your table! \nDo you approve?");
  EXPECT_EQ(join_request_message("Cy", true),
            QString::fromUtf8("Cy 请求加入您的牌桌一起玩！\n您批准吗？"));
  // A name arrives as raw JSON: a number becomes its digits, an empty string or an object gives
  // way to the fallback word, and 10000 characters are cut to 64.
  EXPECT_EQ(name_text(nlohmann::json(42), "Host"), "42");
  EXPECT_EQ(name_text(nlohmann::json(""), "Host"), "Host");
  EXPECT_EQ(name_text(nlohmann::json::object(), "Requester"), "Requester");
  EXPECT_EQ(name_text(nlohmann::json(std::string(10000, 'x')), "Host").size(), 64);
}

class InvitePopupTest : public PopupTest {
 protected:
  widgetry::Popup* invite(const char* host, bool chinese = false) {
    return on_table_invite_popup(
        test_look(chinese), QString::fromUtf8(host),
        {[this, host] { calls.push_back(std::string("join ") + host); },
         [this, host] { calls.push_back(std::string("decline ") + host); }},
        &window);
  }
  std::vector<std::string> calls;
};

TEST_F(InvitePopupTest, JoinAndNextTimeCloseThePopupAndAnswerOnce) {
  widgetry::Popup* first_raw = invite("Ann");
  QPointer<widgetry::Popup> first(first_raw);
  // Both popups are open at once and are answered in reverse order, which shows that closing one
  // leaves the other alone.
  widgetry::Popup* second_raw = invite("Bo", true);
  QPointer<widgetry::Popup> second(second_raw);
  EXPECT_EQ(first_raw->title(), "Play together");
  EXPECT_EQ(second_raw->title(), QString::fromUtf8("一起玩"));
  EXPECT_EQ(child<widgetry::RoundedButton>(second_raw, "button_ok")->text(),
            QString::fromUtf8("加入牌桌"));
  EXPECT_EQ(child<widgetry::RoundedButton>(first_raw, "button_no")->text(), "Next Time");
  EXPECT_FALSE(child<widgetry::RoundedLabel>(first_raw, "invitation_label")->markup());

  click(child(second_raw, "button_ok"));
  click(child(second_raw, "button_ok"));  // already closed: nothing more
  EXPECT_FALSE(is_open(second));
  EXPECT_TRUE(is_open(first));
  click(child(first_raw, "button_no"));
  // The exact list also proves that the second click on the closed popup added no second "join
  // Bo".
  EXPECT_EQ(calls, (std::vector<std::string>{"join Bo", "decline Ann"}));
}

// A flood of invitations to a few tables opens one popup per table, at most a few in all; a
// closed one makes room again.
TEST_F(InvitePopupTest, AFloodOpensOnePopupPerTableAndAFewInAll) {
  OpenPopups open;
  const auto event = [&](int n) {
    // The remainder gives ten table names, t0 to t9, so each table invites 1000 times over the
    // loop.
    const std::string table = "t" + std::to_string(n % 10);
    // The popup is built only after may_open() agrees, and is registered right away so that the
    // next event for the same table is refused.
    if (open.may_open(table)) open.opened(table, invite("Ann"));
  };
  for (int n = 0; n < 10000; ++n) event(n);
  EXPECT_EQ(open.open_count(), MAX_OPEN_TABLE_POPUPS);
  // The window's real popups are counted as well, so the count kept by OpenPopups cannot hide
  // extra ones.
  EXPECT_EQ(window.findChildren<widgetry::Popup*>().size(),
            static_cast<qsizetype>(MAX_OPEN_TABLE_POPUPS));
  EXPECT_FALSE(open.may_open("t0")) << "one popup per table";
  auto* first = window.findChildren<widgetry::Popup*>().front();
  click(child(first, "button_no"));
  // Nobody tells OpenPopups about the closing, yet its count drops by one.
  EXPECT_EQ(open.open_count(), MAX_OPEN_TABLE_POPUPS - 1);
  // This event names table t3. The count can rise again only if that table has no popup open at
  // this point.
  event(3);
  EXPECT_EQ(open.open_count(), MAX_OPEN_TABLE_POPUPS);
}

TEST_F(InvitePopupTest, AnUnansweredInvitationClosesAfterAMinuteAndSendsNothing) {
  widgetry::Popup* popup_raw = invite("Ann");
  QPointer<widgetry::Popup> popup(popup_raw);
  // The popup must last 59 seconds and be gone by 60.5. Letting it run out does not even count as
  // a decline, so calls stays empty.
  clock.advance(59.0);
  EXPECT_TRUE(is_open(popup));
  clock.advance(1.5);
  EXPECT_FALSE(is_open(popup));
  EXPECT_TRUE(calls.empty());
}

class JoinRequestPopupTest : public PopupTest {
 protected:
  widgetry::Popup* request(const char* name, bool answer_ok) {
    return on_join_request_popup(
        test_look(false), QString::fromUtf8(name),
        [this, name, answer_ok](const std::string& decision, std::function<void(bool)> done) {
          sent.push_back(decision + " " + name);
          // The answer is given inside the callback, so the whole exchange is over when click()
          // returns.
          done(answer_ok);
        },
        [this](const TwoLanguageText& text) { shown.push_back(text.in(false)); }, &window);
  }
  std::vector<std::string> sent;
  std::vector<std::string> shown;
};

TEST_F(JoinRequestPopupTest, TheDecisionIsSentAndOnlyAFailureShown) {
  widgetry::Popup* first_raw = request("Ann", true);
  QPointer<widgetry::Popup> first(first_raw);
  widgetry::Popup* second_raw = request("Bo", false);
  QPointer<widgetry::Popup> second(second_raw);
  EXPECT_EQ(first_raw->title(), "Request to join");
  click(child(second_raw, "button_ok"));
  EXPECT_EQ(sent, std::vector<std::string>{"approve Bo"});
  EXPECT_EQ(shown, std::vector<std::string>{"Failed to approve join request."});
  click(child(first_raw, "button_no"));
  EXPECT_EQ(sent, (std::vector<std::string>{"approve Bo", "reject Ann"}));
  // The accepted rejection adds no text; the one entry is still the failure from before.
  EXPECT_EQ(shown.size(), 1u);

  // A failed rejection has its own text, different from that of a failed approval.
  widgetry::Popup* third_raw = request("Cy", false);
  QPointer<widgetry::Popup> third(third_raw);
  click(child(third_raw, "button_no"));
  EXPECT_EQ(shown.back(), "Failed to reject join request.");
}

TEST_F(JoinRequestPopupTest, AnUnansweredRequestClosesAfterThirtySeconds) {
  widgetry::Popup* popup_raw = request("Ann", true);
  QPointer<widgetry::Popup> popup(popup_raw);
  // A request to join lasts about half as long as an invitation: open at 29 seconds, closed by
  // 30.5, with no decision sent.
  clock.advance(29.0);
  EXPECT_TRUE(is_open(popup));
  clock.advance(1.5);
  EXPECT_FALSE(is_open(popup));
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace tarnwick::online::testing
