// Benchmarks of the realtime channels: a burst of 10,000 frames from the fake server's channel to
// the GUI thread's handler (frames per second, and the 99th percentile of the delay from the
// server's send to the handler), and the reading and writing of single frames.
#include <services/backendlink/backendlink.h>
#include <services/livewire/frame_reading.h>
#include <services/livewire/frame_text.h>
#include <services/livewire/presence_manager.h>
#include <services/livewire/table_commands.h>
#include <services/livewire/table_manager.h>
#include <testsupport/fakeserver/fake_channels.h>
#include <testsupport/fakeserver/fake_game_server.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::FakeChannel;

constexpr std::size_t BURST = 10000;

// The frames are stamped and read in this one process by this same monotonic clock, so the two
// readings subtract to a true delay.
std::int64_t steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// Hands out the one pair it was built with: a refresh reports success without changing it, and
// saving or clearing leaves it as it is, so no token work enters the timings.
class FixedTokens : public backendlink::TokenSource {
 public:
  explicit FixedTokens(testsupport::TokenPair pair) : pair_(std::move(pair)) {}
  bool refresh_if_needed() override { return true; }
  std::string access_token() const override { return pair_.access; }
  std::string refresh_token() const override { return pair_.refresh; }
  void save_tokens(const std::string&, const std::string&) override {}
  void clear_tokens() override {}

 private:
  testsupport::TokenPair pair_;
};

// A fake server with both channels and a client signed in to it.
struct Rig {
  // Each step feeds the next: the channels are given a started server, and the client needs its
  // address and a token pair issued for a new account. `http` is already built here, since member
  // initialisers run before this body.
  Rig() {
    server.start();
    channels = std::make_unique<testsupport::FakeChannels>(server);
    tokens = std::make_unique<FixedTokens>(server.issue_tokens(server.add_account("b@x", "pw")));
    api = std::make_unique<backendlink::Backendlink>(server.api_base_url(), *tokens, http, "en");
  }
  // Member order alone would end the channels after `api`, `tokens` and `http`; the reset ends
  // them while all of those are still alive.
  ~Rig() { channels.reset(); }

  testsupport::FakeGameServer server;
  std::unique_ptr<testsupport::FakeChannels> channels;
  std::shared_ptr<services::http::HttpClient> http = std::make_shared<services::http::HttpClient>();
  std::unique_ptr<FixedTokens> tokens;
  std::unique_ptr<backendlink::Backendlink> api;
};

// Runs the GUI thread's event loop in slices of about 5 ms, testing `done` between them, and
// returns after 60 s even if it never came true.
void process_until(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + 60s;
  while (!done() && Clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Delays in nanoseconds of the frames delivered so far.
struct Deliveries {
  template <class Event>
  void operator()(const Event& e) {
    // The burst frames carry their send time in "t".
    delays.push_back(steady_ns() - e.data->value("t", std::int64_t{0}));
  }
  std::vector<std::int64_t> delays;
};

// Works with either manager, provided its `on_event` already feeds `seen`. Connecting happens
// before the timed loop, so only bursts are measured.
template <class Manager>
void run_bursts(benchmark::State& state, Rig& rig, Manager& manager, FakeChannel channel,
                Deliveries& seen) {
  manager.start();
  process_until([&] { return manager.is_connected(); });
  std::vector<std::int64_t> all;
  for (auto _ : state) {
    // The size of `delays` is also the test for the burst's end, so it must start from zero each
    // time.
    seen.delays.clear();
    rig.channels->send_texts(channel, BURST, [](std::size_t i) {
      // The stamp is taken as each text is built, so time a frame spends queued behind earlier
      // ones counts as delay.
      return R"({"type":"notify","event":"card.play","seq":)" + std::to_string(i) + R"(,"t":)" +
             std::to_string(steady_ns()) + "}";
    });
    process_until([&] { return seen.delays.size() >= BURST; });
    all.insert(all.end(), seen.delays.begin(), seen.delays.end());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * BURST));
  std::sort(all.begin(), all.end());
  if (!all.empty()) {
    // One burst gives 10,000 samples, so the index is 10,000 * 99 / 100 = 9,900; a single sample
    // gives index 0. The division turns nanoseconds into milliseconds.
    state.counters["delay_p99_ms"] = static_cast<double>(all[all.size() * 99 / 100]) / 1e6;
    state.counters["delay_p50_ms"] = static_cast<double>(all[all.size() / 2]) / 1e6;
  }
}

void BM_PresenceBurst(benchmark::State& state) {
  Rig rig;
  // Declared before the manager, so it outlives the manager whose handler refers to it.
  Deliveries seen;
  livewire::PresenceOptions options;
  options.on_event = [&](const livewire::PresenceEvent& e) { seen(e); };
  livewire::PresenceWebSocketManager manager(*rig.api, "install-1", options);
  manager.set_session_id("s-1");
  run_bursts(state, rig, manager, FakeChannel::presence, seen);
}
// Rates go by wall time; the main thread's CPU time would leave out waiting and work on other
// threads.
BENCHMARK(BM_PresenceBurst)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableBurst(benchmark::State& state) {
  Rig rig;
  Deliveries seen;
  livewire::TableOptions options;
  options.on_event = [&](const livewire::GameTableEvent& e) { seen(e); };
  livewire::GameTableWebSocketManager manager(*rig.api, "42", options);
  run_bursts(state, rig, manager, FakeChannel::table, seen);
}
BENCHMARK(BM_TableBurst)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadNotifyFrame(benchmark::State& state) {
  const std::string frame =
      R"({"type":"notify","event":"card.play","seat_no":2,"cards":[["7","\u2660"],["7","\u2660"]],)"
      R"("scores":{"0":15,"1":40},"next_seat":3})";
  for (auto _ : state) {
    auto r = livewire::read_text_frame(frame, livewire::ChannelKind::table);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ReadNotifyFrame);

void BM_EncodePlayCards(benchmark::State& state) {
  const rulewright::Cards cards = {{"7", "♠"}, {"7", "♠"},  {"8", "♠"},   {"8", "♠"},
                                   {"K", "♥"}, {"10", "♣"}, {"BJ", "BJ"}, {"RJ", "RJ"}};
  for (auto _ : state) {
    // Building the frame is timed together with its encoding.
    auto text = livewire::encode_frame(livewire::play_cards_frame(cards));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_EncodePlayCards);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the GUI thread's clock and the HTTP layer need one
  benchmark::Initialize(&argc, argv);
  // Initialize has already removed the options it knows, so whatever is left after the program
  // name is refused.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
