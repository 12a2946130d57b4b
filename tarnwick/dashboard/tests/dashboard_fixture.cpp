/*
 * Builds the state the dashboard tests run on and takes it down again. The fake server starts
 * first, because its addresses go into both the endpoints and the client options; the service host
 * is then built over them and adopted by the application state. The table comes last, since its
 * buttons are bound to the hooks. The helpers sign the account in, turn the event loop together
 * with the clock, and read back what the screen shows.
 */
#include <services/host/service_host.h>
#include <tarnwick/dashboard/dashboard_entry.h>
#include <tarnwick/dashboard/set_password_link.h>
#include <tarnwick/dashboard/tests/dashboard_fixture.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <testsupport/clock/pump.h>
#include <testsupport/memory_token_store.h>

namespace tarnwick::dashboard::testing {

using tarnwick::table::testing::widgets_of;

DashboardTest::DashboardTest() {
  server.start();
  user_id = server.add_account("mei@example.com", "correct horse", "Mei");
  shell::AppState& state = app();
  state.facts.endpoints.SITE_BASE_URL = server.base_url();
  state.facts.endpoints.API_BASE_URL = server.api_base_url();
  state.facts.PLAT_FORM = "linux";
  state.facts.APP_VERSION = "1.0";
  auto host = std::make_shared<services::ServiceHost>();
  services::ClientOptions clients;
  clients.api_base_url = server.api_base_url();
  clients.platform_name = "linux";
  // Each fixture has its own store in memory, so tokens saved by one test do not reach the next.
  clients.store = std::make_unique<testsupport::MemoryTokenStore>();
  host->start_clients(std::move(clients));
  state.adopt_services(std::move(host));
  // The client is reached through the state, so this follows the adoption of the host. The short
  // limit lets a hanging reply end within the bounded wait of settle_until.
  state.api_client->set_timeout(std::chrono::milliseconds(1000));
  // This value outlives the fixture; the destructor puts SET_PASSWORD_TIMEOUT back.
  set_password_timeout() = std::chrono::milliseconds(1000);

  hooks.shown_table = &shown_table;
  hooks.sign_out = [this](bool account_deleted, const std::string& closing_text) {
    closing_texts.push_back(closing_text);
    sign_outs.push_back(account_deleted);
    // Only the session flag falls. The tokens stay in the token manager, and a test that wants
    // them gone clears them itself.
    app().session.with([](shell::SessionState& s) { s.IS_LOGGED_IN = false; });
  };
  hooks.open_login_popup = [this] { ++login_popups; };
  hooks.make_friends_panel = [this](const FriendsPanelRequest& request,
                                    table::GameScreen&) -> QWidget* {
    friends_requests.push_back(request);
    auto* panel = new widgetry::Widget();
    // The name by which tests find the panel under the table.
    panel->setObjectName(QStringLiteral("friends_panel"));
    return panel;
  };
  show_table_with_hooks();
}

void DashboardTest::show_table_with_hooks() {
  // The table's buttons as the application binds them.
  screens::TableHandlers handlers;
  add_dashboard_commands(handlers, app(), hooks);
  // Qt deletes children with their parent, so the old screen goes along with the widget that holds
  // it.
  if (screen != nullptr) delete screen->parentWidget();
  show_table(handlers);
}

DashboardTest::~DashboardTest() {
  // Popups go before the services their calls use.
  for (auto* popup : open_popups()) popup->dismiss();
  // Lets the dismissed popups finish their deletion while the services are still running.
  settle();
  set_password_timeout() = SET_PASSWORD_TIMEOUT;
  app().stop_services();
  backendlink::set_job_runner({});
}

void DashboardTest::sign_in(std::chrono::seconds access_lifetime) {
  auto pair = server.issue_tokens(user_id);
  // The issued access token is replaced by one with the lifetime asked for, while the refresh
  // token stays as issued. A test can thus have an access token that runs out early.
  pair.access = server.access_token(user_id, access_lifetime);
  app().token_manager->save_tokens(pair.access, pair.refresh);
  app().session.with([](shell::SessionState& s) { s.IS_LOGGED_IN = true; });
}

bool DashboardTest::settle_until(const std::function<bool()>& done) {
  return testsupport::pump_until(clock, done, {.pause_us = 300, .deferred_deletes = true});
}

std::shared_ptr<Dashboard> DashboardTest::open_dashboard(const std::string& language) {
  bool done = false;
  std::shared_ptr<Dashboard> opened;
  open_dashboard_popup(app(), hooks, language, [&](EntryCheck check, std::shared_ptr<Dashboard> d) {
    last_check = check;
    opened = std::move(d);
    done = true;
  });
  // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. When
  // the wait runs out, the result is null.
  EXPECT_TRUE(settle_until([&] { return done; }));
  settle();
  return opened;
}

QString DashboardTest::message() const { return widgets_of(root()).message_label->text(); }

void DashboardTest::tap_named(const char* name) {
  // Nested boxes lay out one turn of the event loop after another.
  for (int turn = 0; turn < 4; ++turn) settle();
  QWidget* w = find<QWidget>(name);
  ASSERT_NE(w, nullptr) << name;
  tap(w);
}

bool DashboardTest::is_open(const char* popup_name) const {
  for (auto* p : open_popups())
    if (p->objectName() == QString::fromLatin1(popup_name)) return true;
  return false;
}

}  // namespace tarnwick::dashboard::testing
