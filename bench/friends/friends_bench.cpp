// The friends panel opened over a long list, offscreen at 1280x720: from the panel built to its
// list shown (the answer fetched from the fake game server, read and drawn), for friends lists of
// the sizes asked; a size of 0 stands for as many entries as fill the largest answer the client
// reads (2 MiB), about 160,000 of the shortest. Each size runs in its own child process, so its
// peak memory is its own: the program prints the min / median / max time of the runs, the child's
// peak resident memory and how much of it came after the first panel was opened. A run that has not
// shown its list after the time limit counts as not finishing.
//   bench_friends [runs] [entries...]   (default 5 runs of 1000, 4000 and 0)
#include <bench/peak_memory.h>
#include <bench/run_figures.h>
#include <buddyboard/friends_panel.h>
#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/fakeserver/fake_world.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr qint64 LIMIT_MS = 60000;
constexpr std::size_t ANSWER_BYTES = 2 * 1024 * 1024;

class Tokens : public backendlink::TokenSource {
 public:
  bool refresh_if_needed() override { return true; }
  std::string access_token() const override {
    std::lock_guard lock(mutex_);
    return access_;
  }
  std::string refresh_token() const override { return {}; }
  void save_tokens(const std::string& access, const std::string&) override {
    std::lock_guard lock(mutex_);
    access_ = access;
  }
  void clear_tokens() override { save_tokens({}, {}); }

 private:
  mutable std::mutex mutex_;
  std::string access_;
};

class Host : public buddyboard::PanelHost {
 public:
  void create_table_for(const buddyboard::Json&) override {}
  void join_table(const std::string&) override {}
  void show_message(const QString&) override {}
  void remove_panel(buddyboard::FriendsPanel&) override {}
};

// `count` friends; 0: as many as fill the answer (each "{"id":N}" with its comma).
nlohmann::ordered_json friends_of(std::size_t count) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  std::size_t bytes = std::string(R"({"friends":[],"table_available":{}})").size();
  for (std::size_t i = 1; count == 0 || i <= count; ++i) {
    const std::size_t entry = std::string(R"({"id":})").size() + std::to_string(i).size() + 1;
    if (count == 0 && bytes + entry > ANSWER_BYTES) break;
    bytes += entry;
    list.push_back({{"id", i}});
  }
  return list;
}

// One size in this process: prints "<entries> <peak KiB before> <ms per run...> <peak KiB>", ms
// -1 when a run did not finish.
int child(int runs, std::size_t count) {
  testsupport::FakeGameServer server;
  if (server.start() == 0) return 1;
  const int user = server.add_account("mei@example.com", "pw", "Mei");
  Tokens tokens;
  tokens.save_tokens(server.issue_tokens(user).access, {});
  const auto friends = friends_of(count);
  server.with_world([&](testsupport::FakeWorld& w) {
    w.friends_answer = {{"friends", friends},
                        {"table_available", nlohmann::ordered_json::object()}};
  });
  auto http = std::make_shared<services::http::HttpClient>();
  backendlink::Backendlink api(server.api_base_url(), tokens, http, "en");
  api.set_timeout(std::chrono::milliseconds(LIMIT_MS));
  auto service = std::make_shared<buddyline::Buddyline>(api);
  Host host;
  QWidget window;
  window.resize(1280, 720);
  window.show();
  // The server's own copy of the list is there before any panel.
  std::printf("%zu %ld", friends.size(), bench::peak_resident_kib());
  std::fflush(stdout);
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer timer;
    timer.start();
    auto* panel = new buddyboard::FriendsPanel(service, host, {}, &window);
    panel->setGeometry(25, 36, 1228, 648);
    panel->show();
    // The first refresh starts a tenth of a second after the panel is built, on the clock.
    panel->refresh_all();
    while (timer.elapsed() < LIMIT_MS &&
           (panel->waiting_calls() > 0 || panel->friend_rows().empty()))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window.repaint();
    const bool shown = !panel->friend_rows().empty();
    std::printf(" %.1f", shown ? static_cast<double>(timer.nsecsElapsed()) / 1e6 : -1.0);
    std::fflush(stdout);
    delete panel;
    backendlink::wait_for_async_calls(std::chrono::milliseconds(LIMIT_MS));
    QCoreApplication::processEvents();
    if (!shown) break;
  }
  std::printf(" %ld\n", bench::peak_resident_kib());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--child") {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return child(std::atoi(argv[2]), static_cast<std::size_t>(std::atoll(argv[3])));
  }
  QCoreApplication app(argc, argv);
  // The options the benchmark script gives every bench_* program are not this one's.
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--benchmark", 0) != 0) args.emplace_back(argv[i]);
  const int runs = args.empty() ? 5 : std::max(1, std::atoi(args[0].c_str()));
  std::vector<std::string> sizes;
  if (args.size() > 1) sizes.assign(args.begin() + 1, args.end());
  if (sizes.empty()) sizes = {"1000", "4000", "0"};
  std::printf("The friends panel opened over a friends list (%d runs each, at most %lld s a run)\n",
              runs, LIMIT_MS / 1000);
  for (const std::string& size : sizes) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child"), QString::number(runs), QString::fromStdString(size)});
    // A list drawn in one go holds the GUI thread: the child cannot even give up.
    if (!p.waitForFinished(static_cast<int>(LIMIT_MS * (runs + 1)))) {
      p.kill();
      p.waitForFinished();
    }
    const QStringList fields =
        QString::fromLocal8Bit(p.readAllStandardOutput()).simplified().split(' ');
    if (fields.size() < 4) {
      std::printf("  %s friends: not shown after %lld s, the GUI frozen\n",
                  fields.value(0, QString::fromStdString(size)).toLocal8Bit().constData(),
                  LIMIT_MS * (runs + 1) / 1000);
      continue;
    }
    std::vector<double> ms;
    bool finished = true;
    for (qsizetype i = 2; i + 1 < fields.size(); ++i) {
      const double v = fields[i].toDouble();
      if (v < 0)
        finished = false;
      else
        ms.push_back(v);
    }
    const std::string what = fields[0].toStdString() + " friends";
    if (finished) {
      bench::print_runs(what.c_str(), ms, 16);
    } else {
      std::printf("  %-16s not shown after %lld s\n", what.c_str(), LIMIT_MS / 1000);
    }
    const double before = fields[1].toDouble() / 1024.0;
    const double after = fields.back().toDouble() / 1024.0;
    std::printf(
        "  %-16s peak resident memory %.1f MiB, %.1f MiB of it the panels' (the rest the "
        "process and the fake server with its list)\n",
        "", after, after - before);
  }
  return 0;
}
