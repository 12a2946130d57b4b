/*
 * Builds the world a sign-in test runs in and takes it down again. The constructor starts the fake
 * server, points the state's endpoints at it, loads settings and texts, adopts the service
 * clients, and then creates the Signin with hooks that write into the fixture's members. The other
 * methods turn the event loop together with the virtual clock, or put tokens and a language in
 * place before a test acts. Later steps use what earlier ones set up, so their order matters in
 * both directions.
 */
#include <services/host/service_host.h>
#include <tarnwick/shell/tests/shell_fixtures.h>
#include <tarnwick/signin/tests/signin_fixture.h>
#include <testsupport/clock/pump.h>
#include <testsupport/memory_token_store.h>

#include <QCoreApplication>
#include <QThread>

#include <nlohmann/json.hpp>

namespace tarnwick::signin::testing {

namespace {

// An empty value means "not mentioned" and leaves the recorded one alone.
void merge(std::optional<bool>& into, const std::optional<bool>& from) {
  if (from) into = from;
}

}  // namespace

// Returns a copy made under the lock, so a test can compare it while workers go on adding entries.
std::vector<std::string> PresenceLog::calls() const {
  std::lock_guard lock(mutex);
  return entries;
}

void PresenceLog::add(std::string call) {
  std::lock_guard lock(mutex);
  entries.push_back(std::move(call));
}

SigninTest::SigninTest() {
  // Comes first because the account and both endpoint URLs below are taken from the server.
  server.start();
  user_id = server.add_account("mei@example.com", "correct horse", "Mei");

  auto& facts = state.facts;
  facts.INSTALL_ID = "install-0001";
  facts.PLAT_FORM = "linux";
  facts.endpoints.SITE_BASE_URL = server.base_url();
  facts.endpoints.API_BASE_URL = server.api_base_url();
  facts.img_path = std::filesystem::path(TARNWICK_ASSET_OUT) / "images";
  facts.bgmusic_path = dir / "bgmusic";
  facts.sizes.FONT_SIZE = 16;
  facts.sizes.SPACING_SIZE = 10;

  std::filesystem::create_directories(dir / "data");
  state.storage = std::make_unique<tarnwick_storage::Storage>(dir / "data");
  // Reads from the storage created just above.
  state.settings.set(
      shell::load_settings(*state.storage, false, shell::default_music_file(facts.bgmusic_path)));
  state.texts.with(
      [](shell::LanguageTexts& t) { t.assign_from(shell::testing::language_file("ENG"), true); });
  auto host = std::make_shared<services::ServiceHost>();
  services::ClientOptions clients;
  clients.api_base_url = facts.endpoints.API_BASE_URL;
  clients.platform_name = "linux";
  clients.store = std::make_unique<testsupport::MemoryTokenStore>();
  host->start_clients(std::move(clients));
  // The API client used on the next line comes from the adopted services.
  state.adopt_services(std::move(host));
  state.api_client->set_timeout(std::chrono::milliseconds(3000));

  SigninHooks hooks;
  hooks.presence.set_session_id = [this](const std::optional<std::string>& id) {
    presence.add("session " + id.value_or("none"));
  };
  hooks.presence.start = [this] { presence.add("start"); };
  hooks.presence.stop = [this] { presence.add("stop"); };
  hooks.show_message = [this](const std::string& text) { messages.push_back(text); };
  // A call may name just some of the controls. Merging keeps the last state of each, and a control
  // never named stays empty, which tests can tell from false.
  hooks.set_account_controls = [this](const AccountControls& c) {
    if (c.login_caption) controls.login_caption = c.login_caption;
    merge(controls.dashboard_enabled, c.dashboard_enabled);
    merge(controls.save_enabled, c.save_enabled);
    merge(controls.load_enabled, c.load_enabled);
    merge(controls.history_enabled, c.history_enabled);
    merge(controls.friends_enabled, c.friends_enabled);
  };
  hooks.refresh_own_seat = [this] { ++seat_refreshes; };
  hooks.enable_warning_ok = [this] { ++warning_ok_enabled; };
  hooks.open_url = [this](const std::string& url) { opened_urls.push_back(url); };
  hooks.today_utc = [this] { return today; };
  signin = std::make_unique<Signin>(state, std::move(hooks));
}

SigninTest::~SigninTest() {
  // The Signin goes first, as it works on the state and its services. The process-wide job runner
  // is cleared last, so that it does not carry over into the next test.
  signin.reset();
  state.stop_services();
  backendlink::set_job_runner({});
}

bool SigninTest::settle(const std::function<bool()>& done) {
  return testsupport::pump_until(clock, done);
}

void SigninTest::drain() {
  // Adds up to 0.3 seconds of virtual time and at least 30 milliseconds of real time. The short
  // sleep gives worker threads a chance to run, which advancing the virtual clock does not.
  for (int turn = 0; turn < 300; ++turn) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    clock.advance(0.001);
    QThread::usleep(100);
  }
}

bool SigninTest::settle_jobs() {
  return settle([this] { return !signin->jobs().busy(); });
}

void SigninTest::store_tokens(std::chrono::seconds access_lifetime) {
  auto pair = server.issue_tokens(user_id);
  // Replaces just the access token, so a negative lifetime gives an expired one beside a good
  // refresh token.
  pair.access = server.access_token(user_id, access_lifetime);
  state.token_manager->save_tokens(pair.access, pair.refresh);
}

void SigninTest::set_language(const std::string& language) {
  // Both fields change in one step, so the preferred language cannot disagree with the
  // interface's.
  state.settings.with([&](shell::Settings& s) {
    s.language = language;
    s.preferred_language = shell::preferred_language_for(language);
  });
}

}  // namespace tarnwick::signin::testing
