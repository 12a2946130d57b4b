/*
 * Builds real friend and table rows, binds entries to them, and checks what they show and which
 * controller calls their clicks cause. A recording controller turns each call into one line of
 * text, so a test can compare a whole sequence, order included. A row can be bound again to
 * another entry or kind, and its later clicks must then carry the new values. Texts are checked in
 * English and Chinese, chosen by the language given when the row is built.
 */
#include <buddyboard/friend_rows.h>

#include <testsupport/gui_app.h>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace buddyboard {
namespace {

// Ids are written as JSON text, so a string id keeps its quotes and a number does not: "accept 9",
// but "unfriend "u7"".
class Recorder : public RowController {
 public:
  void accept(const Json& id) override { calls.push_back("accept " + id.dump()); }
  void decline(const Json& id) override { calls.push_back("decline " + id.dump()); }
  void cancel(const Json& id) override { calls.push_back("cancel " + id.dump()); }
  void unfriend(const Json& id) override { calls.push_back("unfriend " + id.dump()); }
  void together(bool on, const Json& id, const std::string& nickname) override {
    calls.push_back(std::string("together ") + (on ? "on " : "off ") + id.dump() + " " + nickname);
  }
  void join_table(const std::string& id) override { calls.push_back("join " + id); }
  // A host without an id is written as "none"; an empty optional must not be dereferenced.
  void send_to_host(const ServerId& id, const std::string& email) override {
    calls.push_back("send " + (id ? id->dump() : "none") + " " + email);
  }
  std::vector<std::string> calls;
};

class RowsTest : public testsupport::GuiTest {
 protected:
  void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
  // Visibility, positions and clicks mean something only once the row has a size, is shown and is
  // laid out. Calling do_layout directly spares the tests a wait for the event loop.
  std::unique_ptr<FriendRow> shown_row(const std::string& language = "ENG") {
    auto row = std::make_unique<FriendRow>(language, QString());
    row->resize(900, 40);
    row->show();
    row->do_layout();
    return row;
  }
  Recorder recorder;
};

TEST_F(RowsTest, EachKindShowsItsOwnActionsInTheirPlaces) {
  auto row = shown_row();
  struct Case {
    RowKind kind;
    std::vector<QWidget*> shown;
  };
  // The same row is bound to all three kinds in turn, so an action left over from the kind before
  // would fail the check.
  const Case cases[] = {
      {RowKind::friend_row, {row->btn_unfriend, row->box_together}},
      {RowKind::inbox, {row->btn_accept, row->btn_decline}},
      {RowKind::outbox, {row->btn_cancel}},
  };
  for (const Case& c : cases) {
    if (c.kind == RowKind::friend_row) {
      FriendEntry f;
      f.user_id = Json(2);
      f.nickname = "Bo";
      row->bind_friend(&recorder, f);
    } else {
      RequestEntry r;
      r.request_id = Json(9);
      r.user_id = Json(2);
      r.nickname = "Bo";
      row->bind_request(&recorder, c.kind, r);
    }
    for (QWidget* w :
         {static_cast<QWidget*>(row->btn_accept), static_cast<QWidget*>(row->btn_decline),
          static_cast<QWidget*>(row->btn_cancel), static_cast<QWidget*>(row->btn_unfriend),
          static_cast<QWidget*>(row->box_together)}) {
      // Actions outside the kind's list must be both hidden and disabled, so each button is
      // checked in every kind and not only in its own.
      const bool expected = std::find(c.shown.begin(), c.shown.end(), w) != c.shown.end();
      EXPECT_EQ(w->isVisible(), expected);
      EXPECT_EQ(w->isEnabled(), expected);
    }
  }
  // A hidden action keeps its fifth: Cancel stands in the middle of an outbox row.
  EXPECT_GT(row->btn_cancel->x(), row->btn_decline->x());
  EXPECT_LT(row->btn_cancel->x(), row->btn_unfriend->x());
}

TEST_F(RowsTest, ButtonsAndTheBoxCallTheControllerWithTheRowsValues) {
  auto row = shown_row();
  RequestEntry r;
  r.request_id = Json(9);
  r.user_id = Json(2);
  row->bind_request(&recorder, RowKind::inbox, r);
  click(row->btn_accept);
  click(row->btn_decline);
  FriendEntry f;
  f.user_id = Json("u7");
  f.nickname = "Cy";
  row->bind_friend(&recorder, f);
  // The row was an inbox row a moment ago; from here its clicks must give the friend's string id
  // and nickname, no longer request 9.
  click(row->btn_unfriend);
  click(row->ckb_together);
  click(row->ckb_together);
  row->show_selected(true);  // the panel's own restoring tells nobody
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"accept 9", "decline 9", "unfriend \"u7\"",
                                      "together on \"u7\" Cy", "together off \"u7\" Cy"}));
  EXPECT_TRUE(row->ckb_together->active());
}

TEST_F(RowsTest, TheNameShowsTheLevelOnlyBesideAnAddress) {
  // With an empty address the level is left out, whatever its value.
  EXPECT_EQ(friend_row_text("Bo", "bo@x", 4, false), "Bo (Level: 4)");
  EXPECT_EQ(friend_row_text("Bo", "bo@x", 4, true), QString::fromUtf8("Bo (等级: 4)"));
  EXPECT_EQ(friend_row_text("Bo", "", 4, false), "Bo");
  EXPECT_EQ(host_title(7, true), QString::fromUtf8("炉火纯青 I"));
  EXPECT_EQ(host_title(13, false), "Grand Master");
  // Level 0 lies below the titles and takes the lowest one.
  EXPECT_EQ(host_title(0, false), "Novice");
}

TEST_F(RowsTest, StylesFollowPresenceAndTheTheme) {
  auto row = shown_row("CHN");
  FriendEntry f;
  f.user_id = Json(2);
  row->bind_friend(&recorder, f);
  EXPECT_EQ(row->btn_unfriend->text(), QString::fromUtf8("解除"));
  EXPECT_EQ(row->lbl_together->text(), QString::fromUtf8("一起玩"));
  // The dot and the box's label are drawn at 1.2 times the theme's size: 15 gives 18, while the
  // name keeps 15.
  RowStyle style;
  style.font_sp = 15;
  row->set_styles(style);
  EXPECT_DOUBLE_EQ(row->name_label->font_size(), 15);
  EXPECT_DOUBLE_EQ(row->dot->font_size(), 18);
  EXPECT_DOUBLE_EQ(row->lbl_together->font_size(), 18);
  // The first flag is being online, the second sitting at a table. A friend at a table cannot be
  // ticked, and leaving the table enables the box again.
  row->set_presence(true, true);
  EXPECT_EQ(row->dot->color(), style.dot_online_color);
  EXPECT_EQ(row->table->color(), style.table_online_color);
  EXPECT_FALSE(row->ckb_together->isEnabled());
  row->set_presence(false, false);
  EXPECT_EQ(row->dot->color(), style.dot_offline_color);
  EXPECT_TRUE(row->ckb_together->isEnabled());
}

TEST_F(RowsTest, ATableRowHandsItsTableAndHost) {
  TableRow row("ENG", QString());
  row.resize(900, 40);
  row.show();
  OpenTable t;
  t.table_id = "t1";
  t.host_email = "bo@x";
  row.bind_table(&recorder, t);
  // The default host name "Player " already ends in a space and the label adds one more, hence the
  // two spaces.
  EXPECT_EQ(row.name_label->text(), "Table host: Player  ");
  click(row.btn_join_table);
  click(row.btn_add_friend);
  // No host_id was set, so the request to the host can rest only on the email.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"join t1", "send none bo@x"}));
  TableRow chinese("CHN", QString());
  chinese.bind_table(nullptr, t);
  EXPECT_EQ(chinese.status_label->text(), QString::fromUtf8("牌桌状态：等待中"));
  EXPECT_EQ(chinese.btn_join_table->text(), QString::fromUtf8("加入牌桌"));
  click(chinese.btn_join_table);  // without a controller: nothing
  EXPECT_EQ(recorder.calls.size(), 2u);
}

}  // namespace
}  // namespace buddyboard
