// fake-game-server [port] [email password]: runs the fake game server (HTTP and both channels)
// for manual tries of the client against a local server, with one account when given. Stops on
// Ctrl+C or SIGTERM.
#include <testsupport/fakeserver/fake_channels.h>
#include <testsupport/fakeserver/fake_game_server.h>

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
  // Blocked before the server thread starts, so only sigwait below sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  QCoreApplication app(argc, argv);  // needed for the server thread's events; no loop here
  testsupport::FakeGameServer server;
  const auto port = static_cast<std::uint16_t>(argc > 1 ? std::atoi(argv[1]) : 0);
  if (server.start(port) == 0) {
    std::fprintf(stderr, "fake-game-server: cannot listen on port %u\n", port);
    return 1;
  }
  if (argc > 3) server.add_account(argv[2], argv[3], "Tester");
  auto channels = std::make_unique<testsupport::FakeChannels>(server);
  std::printf("fake-game-server: site %s, API %s\n", server.base_url().c_str(),
              server.api_base_url().c_str());
  std::fflush(stdout);
  int received = 0;
  sigwait(&stop_signals, &received);
  channels.reset();
  server.stop();
  return 0;
}
