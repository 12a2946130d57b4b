// rulewright-selfplay: plays whole rounds with four computer players and prints the harness's
// log lines and a summary.
#include <rulewright/bot/self_play.h>
#include <rulewright/selfplay/deck_file.h>
#include <rulewright/selfplay/selfplay_options.h>
#include <rulewright/selfplay/selfplay_stats.h>

#include <tarnlog/logger.h>

#include <spdlog/sinks/stdout_sinks.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <random>

// Returns 0 after help or a finished run, 2 when the arguments or the deck file are refused, and 1
// when a round throws. The whole deck file is read before play starts, so a bad last line stops
// the run before its first round.
int main(int argc, char** argv) {
  using namespace rulewright::selfplay;
  const ParsedOptions parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.help) {
    std::cout << usage() << '\n';
    return 0;
  }
  if (!parsed.options) {
    std::cerr << parsed.error << '\n' << usage() << '\n';
    return 2;
  }
  const Options& options = *parsed.options;

  std::vector<rulewright::Cards> decks;
  if (options.deck_file) {
    std::ifstream in(*options.deck_file);
    if (!in) {
      std::cerr << "cannot read the deck file " << *options.deck_file << '\n';
      return 2;
    }
    try {
      decks = read_decks(in);
    } catch (const DeckFileError& e) {
      std::cerr << *options.deck_file << ": " << e.what() << '\n';
      return 2;
    }
  }

  if (options.log_level != LogLevel::none) {
    auto sink = std::make_shared<spdlog::sinks::stdout_sink_mt>();
    // Prints the message alone, without the time and level that spdlog puts before it by default.
    sink->set_pattern("%v");
    tarnlog::add_sink(
        sink, options.log_level == LogLevel::debug ? spdlog::level::debug : spdlog::level::info);
  }

  std::mt19937_64 rng(options.seed);
  // Declared outside the try block because the handler needs its round count and current deck.
  SelfPlayStats stats(options.decision_times);
  // Taken after the decks are read, so loading them does not lower the rounds per second.
  const auto start = std::chrono::steady_clock::now();
  try {
    if (options.deck_file) {
      rulewright::play_decks(decks, rng, &stats);
    } else {
      rulewright::play_game(options.rounds, rng, &stats);
    }
  } catch (const std::exception& e) {
    std::cout.flush();
    // rounds() counts finished rounds, so after four of them the failure is reported as round 5.
    // The deck is the one stored by the latest on_deal, written in the form that parse_deck_line
    // reads.
    std::cerr << "Round " << stats.rounds() + 1 << " failed: " << e.what() << '\n'
              << "Replay it with --deck and this line:\n"
              << deck_line(stats.current_deck()) << '\n';
    return 1;
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::cout << stats.summary(elapsed) << std::endl;
  return 0;
}
