// fake-game-server [options] [port] [email password]...: runs the fake game server (HTTP, both
// channels and real tables with computer players) for manual tries of the client against a local
// server, with one account per email and password given. Stops on Ctrl+C or SIGTERM.
//   --seed N        the deal of a table's first round (later rounds take N+1, N+2, ...)
//   --turn-ms N     the time limit of a play, a burial and an anti-call offer
//   --deal-ms N     the pause between two dealing steps
//   --bot-ms N      the pause before each move of a computer player
#include <testsupport/fakeserver/fake_channels.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/fakeserver/fake_tables.h>

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Arguments {
  std::uint16_t port = 0;
  std::vector<std::pair<std::string, std::string>> accounts;
  testsupport::FakeTableOptions table;
};

std::optional<long long> number(const char* text) {
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || value < 0) return std::nullopt;
  return value;
}

std::optional<Arguments> parse(int argc, char** argv) {
  Arguments a;
  std::vector<const char*> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag.rfind("--", 0) != 0) {
      positional.push_back(argv[i]);
      continue;
    }
    if (i + 1 >= argc) return std::nullopt;
    const auto value = number(argv[++i]);
    if (!value) return std::nullopt;
    const int ms = static_cast<int>(std::min<long long>(*value, 24LL * 3600 * 1000));
    if (flag == "--seed") {
      a.table.seed = static_cast<std::uint64_t>(*value);
    } else if (flag == "--turn-ms") {
      a.table.play_timeout_ms = a.table.bottom_timeout_ms = a.table.anti_call_timeout_ms = ms;
    } else if (flag == "--deal-ms") {
      a.table.deal_step_ms = ms;
    } else if (flag == "--bot-ms") {
      a.table.bot_delay_ms = ms;
    } else {
      return std::nullopt;
    }
  }
  if (!positional.empty()) {
    const auto port = number(positional[0]);
    if (!port || *port > 65535) return std::nullopt;
    a.port = static_cast<std::uint16_t>(*port);
  }
  if (positional.size() % 2 == 0 && !positional.empty()) return std::nullopt;
  for (std::size_t i = 1; i + 1 < positional.size(); i += 2)
    a.accounts.emplace_back(positional[i], positional[i + 1]);
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  const auto args = parse(argc, argv);
  if (!args) {
    std::fprintf(stderr,
                 "usage: fake-game-server [--seed N] [--turn-ms N] [--deal-ms N] [--bot-ms N] "
                 "[port] [email password]...\n");
    return 2;
  }
  // Blocked before the server thread starts, so only sigwait below sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  QCoreApplication app(argc, argv);  // needed for the server thread's events; no loop here
  testsupport::FakeGameServer server;
  if (server.start(args->port) == 0) {
    std::fprintf(stderr, "fake-game-server: cannot listen on port %u\n", args->port);
    return 1;
  }
  int n = 0;
  for (const auto& [email, password] : args->accounts)
    server.add_account(email, password, "Tester" + (n++ == 0 ? std::string() : std::to_string(n)));
  auto channels = std::make_unique<testsupport::FakeChannels>(server);
  auto tables = std::make_unique<testsupport::FakeTables>(server, *channels, args->table);
  std::printf("fake-game-server: site %s, API %s, seed %llu\n", server.base_url().c_str(),
              server.api_base_url().c_str(), static_cast<unsigned long long>(args->table.seed));
  std::fflush(stdout);
  int received = 0;
  sigwait(&stop_signals, &received);
  tables.reset();
  channels.reset();
  server.stop();
  return 0;
}
