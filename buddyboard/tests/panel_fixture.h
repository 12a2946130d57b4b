// The friends panel's test fixture: a fake game server with one signed-in account and its
// friends answers, the friends service over an API client of it, a window that stands in for the
// table, a PanelHost that records what the panel asked of the table, and the virtual clock.
#pragma once

#include <buddyboard/friends_panel.h>
#include <services/backendlink/tests/memory_tokens.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/fakeserver/fake_world.h>
#include <testsupport/gui_app.h>
#include <testsupport/log_capture.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace buddyboard::testing {

class RecordingHost : public PanelHost {
 public:
  void create_table_for(const Json& together_list) override { created.push_back(together_list); }
  void join_table(const std::string& table_id) override { joined.push_back(table_id); }
  void show_message(const QString& text) override { messages.push_back(text); }
  // Hides the panel; the test deletes it, so it can look at a closed panel first.
  void remove_panel(FriendsPanel& panel) override {
    ++removals;
    panel.hide();
  }
  std::vector<Json> created;
  std::vector<std::string> joined;
  std::vector<QString> messages;
  int removals = 0;
};

class PanelTest : public testsupport::GuiTest {
 protected:
  PanelTest();
  ~PanelTest() override;

  // The friends service's answers of the fake server.
  // A braced list is always a list of entries (a one-entry list included).
  void set_friends(std::initializer_list<Json> friends, const Json& tables = Json::object()) {
    set_friends_answer(list_of(friends), tables);
  }
  void set_inbox(std::initializer_list<Json> requests) { set_inbox_answer(list_of(requests)); }
  void set_outbox(std::initializer_list<Json> requests) { set_outbox_answer(list_of(requests)); }
  static Json list_of(std::initializer_list<Json> entries) {
    Json list = Json::array();
    for (const Json& e : entries) list.push_back(e);
    return list;
  }
  void set_friends_answer(const Json& friends, const Json& tables);
  void set_inbox_answer(const Json& requests);
  void set_outbox_answer(const Json& requests);

  // A new panel over the window in `language`, after its first refresh has been answered.
  // `least_tap_height`: a phone's, as the application passes it.
  FriendsPanel& open_panel(const std::string& language = "ENG", double least_tap_height = 0);
  // Turns the event loop and the virtual clock until `done` holds (or a guard ends it).
  bool settle(const std::function<bool()>& done);
  // Until no call of the panel waits.
  bool settle_calls();
  // A few hundred turns, for what must not happen.
  void drain();
  void click(QWidget* button);

  std::vector<std::string> requested_paths() const;

  testsupport::VirtualClock clock;
  testsupport::FakeGameServer server;
  backendlink::testing::MemoryTokens tokens;
  std::shared_ptr<services::http::HttpClient> http = std::make_shared<services::http::HttpClient>();
  std::unique_ptr<backendlink::Backendlink> api;
  std::shared_ptr<buddyline::Buddyline> service;
  RecordingHost host;
  QWidget window;
  QPointer<FriendsPanel> panel;
  std::vector<std::string> opened_mail;
  bool mail_opens = true;  // what the desktop's mail opener answers
  testsupport::LogCapture log{spdlog::level::info};
};

}  // namespace buddyboard::testing
