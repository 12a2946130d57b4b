/*
 * Runs split_url over a table of URLs and parse_query over one crowded query string. A row that
 * must not parse is checked for that alone, so its other columns only fill the struct.
 */
#include <tarnwick/signin/url_form.h>

#include <gtest/gtest.h>

namespace {

using namespace tarnwick::signin;

struct SplitCase {
  const char* url;
  bool parses;
  const char* scheme;
  const char* authority;  // nullptr: none
  const char* path;
  const char* query;
};

TEST(UrlForm, SplitsByTheGenericSyntax) {
  const SplitCase cases[] = {
      {"com.googleusercontent.apps.abc:/oauth2redirect?code=x&state=y", true,
       "com.googleusercontent.apps.abc", nullptr, "/oauth2redirect", "code=x&state=y"},
      {"COM.Example.APP:/oauth2redirect", true, "com.example.app", nullptr, "/oauth2redirect", ""},
      {"app://host:8080/oauth2redirect?a=1#frag", true, "app", "host:8080", "/oauth2redirect",
       "a=1"},
      {"app://host", true, "app", "host", "", ""},
      {"app:", true, "app", nullptr, "", ""},
      {"no-scheme/path", false, "", nullptr, "", ""},
      {"1abc:/x", false, "", nullptr, "", ""},
      {"/path:with-colon", false, "", nullptr, "", ""},
      {"app://[::1/oauth2redirect", false, "", nullptr, "", ""},
  };
  for (const auto& c : cases) {
    const auto parts = split_url(c.url);
    // ASSERT ends the test at a wrong outcome, so past the next line parts holds a value and the
    // row expects one.
    ASSERT_EQ(parts.has_value(), c.parses) << c.url;
    if (!parts) continue;
    EXPECT_EQ(parts->scheme, c.scheme) << c.url;
    EXPECT_EQ(parts->authority.has_value(), c.authority != nullptr) << c.url;
    if (c.authority) {
      EXPECT_EQ(*parts->authority, c.authority) << c.url;
    }
    EXPECT_EQ(parts->path, c.path) << c.url;
    EXPECT_EQ(parts->query, c.query) << c.url;
  }
}

TEST(UrlForm, AQueryKeepsTheFirstNonEmptyValue) {
  // The empty state is skipped, so s2 is the first one kept, while the second code comes too late.
  // error has no "=" and gets no entry. "zz" is not hex and "%2" is cut short, so both stay as
  // written.
  const auto q = parse_query("code=4%2F0Ab+c&state=&state=s2&code=second&error&x=%zz&y=a%2");
  EXPECT_EQ(q.at("code"), "4/0Ab c");
  EXPECT_EQ(q.at("state"), "s2");
  EXPECT_FALSE(q.count("error"));
  EXPECT_EQ(q.at("x"), "%zz");
  EXPECT_EQ(q.at("y"), "a%2");
}

}  // namespace
