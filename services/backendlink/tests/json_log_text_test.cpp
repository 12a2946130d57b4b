/*
 * Pins down the text form in which JSON values are written to the log, including the masking of
 * secrets.
 */
#include <services/backendlink/json_log_text.h>

#include <gtest/gtest.h>

namespace backendlink {
namespace {

TEST(JsonLogText, WritesTheLogFormAndMasksSecrets) {
  struct Case {
    Json value;
    std::string text;
  };
  // Names are matched whatever their case and at any depth shown, as with Password inside user. A
  // bare string is written without quotes, and a value that failed to parse gets a fixed text in
  // place of its content.
  const Case cases[] = {
      {{{"error", "Offline"}}, "{'error': 'Offline'}"},
      {{{"ok", true}, {"n", nullptr}, {"x", 1.5}, {"l", {1, "a"}}},
       "{'ok': True, 'n': None, 'x': 1.5, 'l': [1, 'a']}"},
      {{{"access_token", "eyJ"},
        {"refresh", "r"},
        {"new_password", "p"},
        {"code", "c"},
        {"message", "hi"}},
       "{'access_token': '***', 'refresh': '***', 'new_password': '***', 'code': '***', "
       "'message': 'hi'}"},
      {{{"user", {{"Password", "p"}}}}, "{'user': {'Password': '***'}}"},
      {Json("plain text"), "plain text"},
      {Json(Json::value_t::discarded), "<not JSON>"},
  };
  for (const Case& c : cases) EXPECT_EQ(json_log_text(c.value), c.text);
}

}  // namespace
}  // namespace backendlink
