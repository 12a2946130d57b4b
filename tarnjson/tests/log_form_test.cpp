/*
 * Pins the exact text that json_log_text and answer_log_text give. Two kinds of masking are
 * exercised: by member name, which needs no registered secret, and by content, against the text a
 * HeldSecret has registered. The last test passes raw answer text, and an answer that cannot be
 * read is described by its size and never quoted.
 */
#include <tarnjson/json_limits.h>
#include <tarnjson/log_form.h>
#include <tarnlog/secrets.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace tarnjson {
namespace {

using nlohmann::json;

TEST(JsonLogText, WritesTheLogFormAndMasksSecrets) {
  struct Case {
    json value;
    std::string text;
  };
  // nlohmann::json sorts member names, so the expected texts list them alphabetically (l, n, ok,
  // x) and not as written here.
  const Case cases[] = {
      {{{"error", "Offline"}}, "{'error': 'Offline'}"},
      {{{"ok", true}, {"n", nullptr}, {"x", 1.5}, {"l", {1, "a"}}},
       "{'l': [1, 'a'], 'n': None, 'ok': True, 'x': 1.5}"},
      {{{"access_token", "eyJ"},
        {"refresh", "r"},
        {"new_password", "p"},
        {"code", "c"},
        {"message", "hi"}},
       "{'access_token': '***', 'code': '***', 'message': 'hi', 'new_password': '***', "
       "'refresh': '***'}"},
      {{{"user", {{"Password", "p"}}}}, "{'user': {'Password': '***'}}"},
      {json("plain text"), "plain text"},
      {json(json::value_t::discarded), "<not JSON>"},
  };
  for (const Case& c : cases) EXPECT_EQ(json_log_text(c.value), c.text);
}

TEST(JsonLogText, HeldSecretsAreMaskedInTextsAndTheFormIsBounded) {
  // The registry ignores texts shorter than MIN_MASKED_SECRET, so a replacement for this one must
  // be at least that long.
  const tarnlog::HeldSecret held("eyJ.held.token");
  EXPECT_EQ(json_log_text(json("eyJ.held.token")), "***");
  EXPECT_EQ(json_log_text({{"detail", "token eyJ.held.token expired"}}),
            "{'detail': 'token *** expired'}");
  // Masked before it is cut: a secret straddling the cut is not left half visible.
  const std::string padding(LOGGED_JSON_LIMIT - 5, 'x');
  const std::string cut = json_log_text(json(padding + "eyJ.held.token" + "tail"));
  // The padding leaves 5 bytes below the limit: the mask takes 3, "ta" the other 2, and the dots
  // mark the cut.
  EXPECT_EQ(cut.substr(padding.size()), "***ta...");
  const std::string wide = json_log_text(json::array({std::string(3000, 'y'), 1, 2}));
  // The limit counts the kept text only; the three dots come on top.
  EXPECT_EQ(wide.size(), LOGGED_JSON_LIMIT + 3);
  EXPECT_EQ(wide.substr(wide.size() - 3), "...");
  // A character is never cut in two.
  const std::string chinese = json_log_text(json(std::string(1000, 'a') + std::string(700, 'x') +
                                                 "玩家玩家玩家玩家玩家玩家玩家玩家玩家玩家"));
  // json::parse throws on ill-formed UTF-8, so half a character left at the cut would fail here.
  EXPECT_EQ(json::parse("\"" + chinese + "\"").get<std::string>(), chinese);
}

TEST(AnswerLogText, AnswersAreLoggedAsValuesNeverAsTheyCame) {
  EXPECT_EQ(answer_log_text(R"({"detail": "no", "refresh": "eyJ-new"})", SMALL_ANSWER),
            "{'detail': 'no', 'refresh': '***'}");
  EXPECT_EQ(answer_log_text("<html>token=abc</html>", SMALL_ANSWER), "<22 bytes, not JSON>");
  // The brackets balance, so this is valid JSON and only its depth gets it refused.
  EXPECT_EQ(answer_log_text(std::string(100, '[') + std::string(100, ']'), SMALL_ANSWER),
            "<200 bytes, not read: nested deeper than 32 levels>");
}

}  // namespace
}  // namespace tarnjson
