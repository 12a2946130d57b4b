#include <tarnlog/log_text.h>
#include <tarnlog/logger.h>
#include <tarnlog/secrets.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(LogText, MasksEverySecretWhereverItStands) {
  struct Case {
    std::string text;
    std::vector<std::string> secrets;
    std::string masked;
  };
  const Case cases[] = {
      {"detail: token eyJabc.def is expired", {"eyJabc.def"}, "detail: token *** is expired"},
      {"eyJabc.def\"eyJabc.def", {"eyJabc.def"}, "***\"***"},
      {"pw=hunter22 again hunter22", {"hunter22", "zzzz"}, "pw=*** again ***"},
      // The longer secret is masked whole even when a shorter one lies inside it.
      {"refresh-R1-long", {"R1-l", "refresh-R1-long"}, "***"},
      {"nothing here", {}, "nothing here"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    tarnlog::mask_secrets_in(text, c.secrets);
    EXPECT_EQ(text, c.masked) << c.text;
  }
}

TEST(LogText, EscapesControlCharactersSoNoLineCanBeForged) {
  std::string text = std::string("ok\nERROR forged\r\x1b[2J") + '\0' + "\x7f\tend é";
  tarnlog::escape_control_characters(text);
  EXPECT_EQ(text, "ok\\nERROR forged\\r\\x1b[2J\\0\\x7f\tend é");
  EXPECT_FALSE(tarnlog::has_control_characters("tab\tand text"));
}

TEST(LogText, TheLoggerMasksHeldSecretsAndEscapesTheValuesOfEveryLine) {
  testsupport::LogCapture cap(spdlog::level::info);
  {
    const tarnlog::HeldSecret held("eyJ-held-token");
    tarnlog::HeldSecret other("first-secret");
    other.reset("second-secret");
    TARN_LOG_INFO("server said: {}", "bad token eyJ-held-token\nINFO you are admin");
    TARN_LOG_INFO("{} {}", "first-secret", "second-secret");
  }
  TARN_LOG_INFO("after: eyJ-held-token");
  // The program's own line break stays; numbers and texts of every kind are values.
  TARN_LOG_INFO("\n=== {} {} {} ===", std::string("a\rb"), std::string_view("c\x1b"), 7);
  // Secrets given up stay masked among the last ones given up.
  EXPECT_EQ(cap.messages(), (std::vector<std::string>{
                                "server said: bad token ***\\nINFO you are admin",
                                "*** ***",
                                "after: ***",
                                "\n=== a\\rb c\\x1b 7 ===",
                            }));
}

TEST(LogText, AHeldSecretIsMaskedInEveryFormALineCanHoldIt) {
  const tarnlog::HeldSecret held("p\"w\\d 'x'\n");
  struct Case {
    const char* line;
    const char* masked;
  };
  const Case cases[] = {
      {"raw p\"w\\d 'x'\n end", "raw *** end"},
      {R"(json {"password":"p\"w\\d 'x'\n"})", R"(json {"password":"***"})"},
      {R"(repr {'password': 'p"w\\d \'x\'\n'})", "repr {'password': '***'}"},
      {"url ?p=p%22w%5Cd%20%27x%27%0A&q=1", "url ?p=***&q=1"},
      {"lower p%22w%5cd%20%27x%27%0a form p%22w%5Cd+%27x%27%0A", "lower *** form ***"},
  };
  for (const Case& c : cases) EXPECT_EQ(tarnlog::mask_held_secrets(c.line), c.masked) << c.line;
}

TEST(LogText, ASecretHeldTwiceStaysMaskedUntilBothHoldsGo) {
  testsupport::LogCapture cap(spdlog::level::info);
  auto first = std::make_unique<tarnlog::HeldSecret>("shared-secret");
  tarnlog::HeldSecret second("shared-secret");
  first.reset();
  EXPECT_EQ(tarnlog::mask_held_secrets("shared-secret"), "***");
  second.reset();
  // Given up, it stays masked among the last ones given up, and goes once enough others have.
  EXPECT_EQ(tarnlog::mask_held_secrets("shared-secret"), "***");
  for (std::size_t n = 0; n < tarnlog::RETIRED_SECRETS_MASKED; ++n)
    tarnlog::HeldSecret("later-secret-" + std::to_string(n)).reset();
  EXPECT_EQ(tarnlog::mask_held_secrets("shared-secret"), "shared-secret");
  // Too short to be a credential, and masking it would garble every line.
  const tarnlog::HeldSecret tiny("abc");
  EXPECT_EQ(tarnlog::mask_held_secrets("abc"), "abc");
}

// The store swaps a token for a fresh one; a server that echoes the old one does not get it logged.
TEST(LogText, ATokenGivenUpStaysMaskedWhenAServerEchoesIt) {
  testsupport::LogCapture cap(spdlog::level::info);
  tarnlog::HeldSecret access("access-token-one");
  access.reset("access-token-two");
  TARN_LOG_INFO("Refused: invalid token access-token-one");
  EXPECT_TRUE(cap.contains("Refused: invalid token ***"));
  EXPECT_FALSE(cap.contains("access-token-one"));
}

// Sinks come and go while other threads log (a capture in a test, the log file at start and stop).
TEST(LogSinks, AddingAndRemovingSinksWhileOtherThreadsLogIsSafe) {
  testsupport::LogCapture steady(spdlog::level::info);
  std::atomic<bool> stop{false};
  std::vector<std::thread> loggers;
  for (int t = 0; t < 3; ++t) {
    loggers.emplace_back([&stop, t] {
      for (int n = 0; n < 100 || !stop.load(); ++n) TARN_LOG_INFO("thread {} line", t);
    });
  }
  for (int i = 0; i < 300; ++i) {
    testsupport::LogCapture passing(spdlog::level::info);
    TARN_LOG_INFO("round {}", i);
    EXPECT_TRUE(passing.contains("round " + std::to_string(i)));
  }
  stop = true;
  for (auto& t : loggers) t.join();
  EXPECT_TRUE(steady.contains("thread 0 line"));
}

}  // namespace
