/*
 * Checks the panel's decisions as plain functions, with no window, server or clock. They follow a
 * friend request through its steps: choosing or refusing an address, reading the server's answer
 * into an outcome and a text, and composing the info line after a refresh. Refusals and reports
 * carry the text to show, so most checks compare whole sentences in English or Chinese.
 */
#include <buddyboard/panel_logic.h>

#include <gtest/gtest.h>

namespace buddyboard {
namespace {

TEST(PanelLogicTest, ATypedAddressIsSentWithoutTheWhiteSpaceAround) {
  EXPECT_EQ(typed_send_target("  ann@x.com \t", false).address, "ann@x.com");
  // Blanks and line breaks alone count as nothing typed: there is no address, and the refusal
  // holds the text to show.
  const SendTarget none = typed_send_target(" \n ", false);
  EXPECT_FALSE(none.address);
  EXPECT_EQ(none.refusal, "Please enter your friend's email.");
  EXPECT_EQ(typed_send_target("", true).refusal, QString::fromUtf8("请输入好友的电子邮件。"));
}

TEST(PanelLogicTest, AHostIsAskedByAddressUnlessAlreadyAFriend) {
  // One id is a number and the other a text on purpose. Host 7 matches "7", and as its address is
  // empty too, the first check also shows that friendship is tested before the address.
  const std::vector<Json> friends = {Json(2), Json("7")};
  EXPECT_EQ(host_send_target(Json(7), "", friends, false).refusal, "You are already friends.");
  EXPECT_EQ(host_send_target(Json(3), "  ", friends, false).refusal, "Failed to get email.");
  // Without a host id no friend can match, so the empty address decides. With an address, as in
  // the last check, a missing id is no obstacle.
  EXPECT_EQ(host_send_target(std::nullopt, "", friends, true).refusal,
            QString::fromUtf8("无法获取电子邮件。"));
  // The address goes exactly as the row had it.
  EXPECT_EQ(host_send_target(std::nullopt, " di@x ", friends, false).address, " di@x ");
}

TEST(PanelLogicTest, AFriendRequestsAnswerSaysWhatHappened) {
  struct Case {
    buddyline::ActionResult result;
    SendOutcome outcome;
    const char* info;
  };
  // On failure, the server's "message" is shown if it is usable text; a "detail" or a list in its
  // place gives the default. On success, "exists" decides: true means sent, while false and a
  // missing key both mean that there is no such account.
  const Case cases[] = {
      {{false, {{"message", "Slow down"}}}, SendOutcome::failed, "Slow down"},
      {{false, {{"detail", "x"}}}, SendOutcome::failed, "Failed to send request"},
      {{false, {{"message", Json::array()}}}, SendOutcome::failed, "Failed to send request"},
      {{true, {{"exists", true}}}, SendOutcome::sent, "Request sent to ann@x"},
      {{true, {{"exists", false}}}, SendOutcome::no_account, "User ann@x not found"},
      {{true, Json::object()}, SendOutcome::no_account, "User ann@x not found"},
  };
  for (const Case& c : cases) {
    // The address is passed separately since the answers don't contain it, yet the texts name it.
    const SendReport r = send_report(c.result, "ann@x", false);
    EXPECT_EQ(r.outcome, c.outcome) << c.info;
    EXPECT_EQ(r.info, QString::fromUtf8(c.info));
  }
  EXPECT_EQ(send_report({true, {{"exists", false}}}, "ann@x", true).info,
            QString::fromUtf8("没有找到用户 ann@x"));
  EXPECT_EQ(send_report({false, Json::object()}, "ann@x", true).info, "Failed to send request");
}

TEST(PanelLogicTest, ARefreshLeavesFailuresAndMessagesInView) {
  // The arguments compete in a fixed order: failures win over a message, and a message wins over
  // the count. With a failure, 2 records and "Done.", only the failure is shown; several failures
  // are joined by "; ".
  EXPECT_EQ(refresh_info({}, 6, "", false), "Loaded 6 records");
  EXPECT_EQ(refresh_info({}, 1, "", false), "Loaded 1 records");
  EXPECT_EQ(refresh_info({}, 0, "", true), QString::fromUtf8("已加载 0 行记录"));
  EXPECT_EQ(refresh_info({}, 3, "Friend request accepted.", false), "Friend request accepted.");
  EXPECT_EQ(refresh_info({"Failed to load friends"}, 2, "Done.", false), "Failed to load friends");
  EXPECT_EQ(refresh_info({"No response", "Failed to load outbox"}, 0, "", false),
            "No response; Failed to load outbox");
  // An overlong failure text is cut to the limit, so a server's answer of 10000 characters can't
  // flood the line.
  EXPECT_LE(refresh_info({std::string(10000, 'm')}, 0, "", false).size(),
            static_cast<qsizetype>(INFO_SHOWN_MAX));
}

TEST(PanelLogicTest, TickingTellsWhoIsInvited) {
  EXPECT_EQ(together_info(true, "Bo", false), "Inviting Bo to play together.");
  EXPECT_EQ(together_info(false, "Bo", false), "Cancelled invitation for Bo.");
  EXPECT_EQ(together_info(true, "Bo", true), QString::fromUtf8("邀请 Bo 一起玩。"));
  EXPECT_EQ(together_info(false, "Bo", true), QString::fromUtf8("取消邀请 Bo 一起玩。"));
}

}  // namespace
}  // namespace buddyboard
