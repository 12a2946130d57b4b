// One capped call against a hostile server whose chunked answer runs far past the cap, as the
// start-up checks and the API calls make them: the peak resident memory the call took and how
// much of the answer the server managed to send before the client stopped reading. Each run is a
// child process of its own, so its peak is its own; the figures are min / median / max of the runs.
// Each answer is taken once with the client's worker free, and once with the worker held for
// HOLD_MS by another answer's handler as the stream starts (a busy machine, a slow phone).
//   bench_http_cap [runs]   (default 5)
#include <bench/peak_memory.h>
#include <bench/run_figures.h>
#include <services/http/http_client.h>
#include <tarnjson/json_limits.h>
#include <testsupport/endless/endless_answer_server.h>

#include <QCoreApplication>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto HOLD_MS = std::chrono::milliseconds(200);

struct Case {
  const char* what;
  const char* path;
  std::size_t cap;
  std::size_t body_bytes;
};

const Case CASES[] = {
    {"endless answer, 4 MiB cap", "/api/gameparams/", 4 * tarnjson::MIB,
     64ull * 1024 * tarnjson::MIB},
    {"400 MiB /health/, small-answer cap", "/health/", tarnjson::SMALL_ANSWER.max_bytes,
     400 * tarnjson::MIB},
    {"400 MiB API answer, API cap", "/api/friends/", tarnjson::SERVER_ANSWER.max_bytes,
     400 * tarnjson::MIB},
};

// One call in this process: prints "<peak KiB before> <peak KiB after> <bytes sent>".
int child(const Case& c, bool hold) {
  testsupport::EndlessAnswerServer hostile({c.body_bytes, true, "", 0});
  testsupport::EndlessAnswerServer other({2, false, "{}", 0});
  services::http::HttpClient client;
  services::http::Request request{"GET", hostile.url(c.path), {}, {}, std::chrono::seconds(120)};
  request.max_body_bytes = c.cap;
  const long before = bench::peak_resident_kib();
  std::promise<services::http::Response> answer;
  client.send_async(request, [&](services::http::Response r) { answer.set_value(std::move(r)); });
  if (hold) {
    while (hostile.sent() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    client.send_async({"GET", other.url("/"), {}, {}, std::chrono::seconds(10)},
                      [](services::http::Response) { std::this_thread::sleep_for(HOLD_MS); });
  }
  const services::http::Response r = answer.get_future().get();
  hostile.wait_until_streamed(std::chrono::seconds(10));
  if (r.failure != services::http::Failure::too_large) {
    std::fprintf(stderr, "the call did not fail as too large: %s\n", r.error.c_str());
  }
  std::printf("%ld %ld %zu\n", before, bench::peak_resident_kib(), hostile.sent());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc >= 4 && std::string(argv[1]) == "--child")
    return child(CASES[std::atoi(argv[2])], std::string(argv[3]) == "held");
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--benchmark", 0) != 0) args.emplace_back(argv[i]);
  const int runs = args.empty() ? 5 : std::max(1, std::atoi(args[0].c_str()));
  std::printf(
      "A capped call against an endless chunked answer (%d runs each; the worker held %lld ms)\n",
      runs, static_cast<long long>(HOLD_MS.count()));
  for (std::size_t i = 0; i < std::size(CASES); ++i) {
    for (const char* worker : {"free", "held"}) {
      std::vector<double> grown_mib;
      std::vector<double> sent_mib;
      for (int run = 0; run < runs; ++run) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QString::number(i), QString::fromLatin1(worker)});
        if (!p.waitForFinished(300000)) {
          p.kill();
          p.waitForFinished();
        }
        const QStringList fields =
            QString::fromLocal8Bit(p.readAllStandardOutput()).simplified().split(' ');
        if (fields.size() < 3) continue;
        grown_mib.push_back((fields[1].toDouble() - fields[0].toDouble()) / 1024.0);
        sent_mib.push_back(fields[2].toDouble() / tarnjson::MIB);
      }
      std::printf("  %s (cap %zu KiB), the worker %s\n", CASES[i].what, CASES[i].cap / 1024,
                  worker);
      bench::print_runs("peak memory the call added", grown_mib, 30, "MiB");
      bench::print_runs("sent before the client stopped", sent_mib, 30, "MiB");
    }
  }
  return 0;
}
