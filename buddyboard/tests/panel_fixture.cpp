/*
 * Builds the chain the panel tests run on, from fake server through tokens, API client and service
 * to the panel, and takes it down in a fitting order. Network answers arrive from outside the GUI
 * thread, so tests act and then call a settle function, which turns the event loop and the virtual
 * clock until the awaited state is reached. Server answers have to be set before the panel action
 * that asks for them.
 */
#include <buddyboard/tests/panel_fixture.h>
#include <testsupport/clock/pump.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <chrono>

namespace buddyboard::testing {

PanelTest::PanelTest() {
  // The server is started before its base URL is read for the client, and the tokens are stored
  // before the client is made over them.
  server.start();
  const int user = server.add_account("mei@example.com", "correct horse", "Mei");
  const auto pair = server.issue_tokens(user);
  tokens.set(pair.access, pair.refresh);
  api = std::make_unique<backendlink::Backendlink>(server.api_base_url(), tokens, http, "en");
  api->set_timeout(std::chrono::milliseconds(3000));
  service = std::make_shared<buddyline::Buddyline>(*api);
  window.resize(1280, 720);
  window.show();
}

PanelTest::~PanelTest() {
  // The panel goes first, while the host and service it was given still exist. Then running calls
  // are awaited for up to 5 s, longer than the 3 s timeout set on the client. A panel already
  // deleted by the test has left the QPointer null, and deleting null does nothing.
  delete panel.data();
  backendlink::wait_for_async_calls(std::chrono::milliseconds(5000));
  // Answers already on their way to the GUI thread find nothing to deliver to.
  drain();
}

void PanelTest::set_friends_answer(const Json& friends, const Json& tables) {
  server.with_world([&](testsupport::FakeWorld& w) {
    w.friends_answer = {{"friends", friends}, {"table_available", tables}};
  });
}

void PanelTest::set_inbox_answer(const Json& requests) {
  server.with_world([&](testsupport::FakeWorld& w) { w.inbox_answer = {{"requests", requests}}; });
}

void PanelTest::set_outbox_answer(const Json& requests) {
  server.with_world([&](testsupport::FakeWorld& w) { w.outbox_answer = {{"requests", requests}}; });
}

FriendsPanel& PanelTest::open_panel(const std::string& language, double least_tap_height) {
  PanelOptions options;
  options.language = language;
  options.least_tap_height = least_tap_height;
  options.my_nickname = "Mei";
  options.mail = {"linux", nullptr, [this](const QString& url) {
                    opened_mail.push_back(url.toStdString());
                    return mail_opens;
                  }};
  auto* created = new FriendsPanel(service, host, options, &window);
  panel = created;
  created->resize(window.size());
  created->show();
  const std::size_t before = server.request_count();
  EXPECT_TRUE(settle([this, created, before] {
    // Both halves are needed: the count shows that three more requests reached the server, and the
    // absence of waiting calls shows that the panel is done with their answers.
    return server.request_count() >= before + 3 && created->waiting_calls() == 0;
  }));
  return *created;
}

bool PanelTest::settle(const std::function<bool()>& done) {
  return testsupport::pump_until(clock, done);
}

bool PanelTest::settle_calls() {
  return settle([this] {
    const FriendsPanel* p = panel.data();
    // A deleted panel counts as not settled, so the guard ends the wait with false and no dangling
    // pointer is read.
    return p != nullptr && p->waiting_calls() == 0;
  });
}

void PanelTest::drain() {
  // 300 turns add up to 0.3 s of virtual time and at least 30 ms of real time. The real sleep
  // matters, because other threads don't follow the virtual clock.
  for (int turn = 0; turn < 300; ++turn) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    clock.advance(0.001);
    QThread::usleep(100);
  }
}

void PanelTest::click(QWidget* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  // Past the buttons' debounce, so the next click counts.
  clock.advance(0.6);
}

std::vector<std::string> PanelTest::requested_paths() const {
  std::vector<std::string> paths;
  // Kept in the order of the server's record, each as method, space and path.
  for (const auto& r : server.requests()) paths.push_back(r.method + " " + r.path);
  return paths;
}

}  // namespace buddyboard::testing
