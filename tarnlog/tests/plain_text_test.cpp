/*
 * Pins down, mostly with tables of input and expected result, how text is trimmed, checked as
 * UTF-8, cleaned for display, shortened and compared without regard to case. Bytes outside ASCII
 * are written as escapes where the exact encoding matters.
 */
#include <tarnlog/plain_text.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlainText, StripTakesOnlyAsciiWhiteSpaceFromBothEnds) {
  struct Case {
    std::string text, stripped;
  };
  // The no-break space (C2 A0) is not ASCII white space and stays, and so does a NUL. The NUL case
  // gives its length, because a string built from the bare literal would end at the NUL and be
  // empty.
  for (const Case& c : {Case{" \t1.2.3\r\n", "1.2.3"}, Case{"a b", "a b"}, Case{" \f\v ", ""},
                        Case{"", ""}, Case{"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
                        Case{std::string("\0x", 2), std::string("\0x", 2)}})
    EXPECT_EQ(tarnlog::strip(c.text), c.stripped) << c.text;
}

TEST(PlainText, Utf8IsWellFormedUtf8Only) {
  struct Case {
    std::string bytes;
    bool utf8;
  };
  // Some literals here are split in two because a hex escape takes in every hex digit after it:
  // "\xBF1" would be read as one escape.
  for (const Case& c : {
           Case{"plain", true},
           Case{"\xE5\xB2\x9A\xE9\x92\xA9", true},  // 岚钩
           Case{"\xF0\x9F\x82\xA1", true},          // U+1F0A1, four bytes
           Case{"\xEF\xBB\xBF"
                "1.0",
                true},                       // a byte order mark is a character
           Case{"\xC0\xAF", false},          // overlong "/"
           Case{"\xE0\x80\xAF", false},      // overlong, three bytes
           Case{"\xED\xA0\x80", false},      // a surrogate
           Case{"\xF4\x90\x80\x80", false},  // above U+10FFFF
           Case{"\xE5\xB2", false},          // cut short
           Case{"\x80", false},              // a lone continuation byte
           Case{"\xFF", false},
       })
    EXPECT_EQ(tarnlog::is_utf8(c.bytes), c.utf8) << c.bytes;
}

// Only the control character itself goes, not the sequence it starts: without its ESC, a colour
// code leaves "[31m" behind as plain text.
TEST(PlainText, ShownTextLeavesOutControlsAndDirectionOverrides) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"Eve\a\x1b[31m", "Eve[31m"},
      {"\xe2\x80\xae"
       "evE",
       "evE"},  // U+202E
      {"a\xe2\x81\xa6"
       "b\xe2\x81\xa9"
       "c",
       "abc"},  // U+2066, U+2069
      {"a\xe2\x80\x8f"
       "b\xd8\x9c"
       "c",
       "abc"},                             // U+200F, U+061C
      {"x\xc2\x85y\x7fz\tw\nv", "xyzwv"},  // C1, DEL, C0
      {"\xff"
       "ok\xc3",
       "ok"},  // no UTF-8
      {"梅 Mei ✓", "梅 Mei ✓"},
  };
  for (const Case& c : cases) EXPECT_EQ(tarnlog::shown_text(c.text), c.shown) << c.text;
}

TEST(PlainText, ShortenedCutsWholeCharacters) {
  EXPECT_EQ(tarnlog::shortened("1.2.3", 5), "1.2.3");
  // Six characters against a limit of five: four are kept and the ellipsis takes the fifth place.
  EXPECT_EQ(tarnlog::shortened("1.2.34", 5), "1.2.…");
  // The limit counts characters, not bytes: two of three bytes each stay, plus the ellipsis.
  EXPECT_EQ(tarnlog::shortened("版本一二三", 3), "版本…");
  // A limit of 0 leaves no room even for the ellipsis.
  EXPECT_EQ(tarnlog::shortened("ab", 0), "");
  EXPECT_EQ(tarnlog::shortened("", 0), "");
}

TEST(PlainText, CaseFoldingTouchesOnlyAsciiLetters) {
  EXPECT_EQ(tarnlog::ascii_lower("Content-Type iOS \xC3\x84"), "content-type ios \xC3\x84");
  EXPECT_TRUE(tarnlog::equals_ignoring_case("Authorization", "authORIZATION"));
  EXPECT_FALSE(tarnlog::equals_ignoring_case("Authorization", "Authorizatio"));
  EXPECT_FALSE(tarnlog::equals_ignoring_case("\xC3\x84", "\xC3\xA4"));  // Ä and ä stay apart
  EXPECT_TRUE(tarnlog::equals_ignoring_case("", ""));
}

}  // namespace
