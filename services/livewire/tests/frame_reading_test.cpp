/*
 * Checks how a received frame becomes an event, a consumed pong or nothing, and how the text
 * helpers treat bytes and white space. A frame is trimmed and parsed; an object with a usable type
 * gives that event, and other content falls back to a "message" event, often with what was read
 * under raw. Binary frames are decoded first and then follow the same rules. The channel kind
 * matters for pongs, which the table consumes and presence passes on.
 */
#include <services/livewire/frame_reading.h>
#include <services/livewire/text_trim.h>

#include <gtest/gtest.h>

#include <string>

namespace livewire {
namespace {

using Kind = FrameReading::Kind;

// The type and data are compared only when the kind is event, so the rows that expect nothing
// leave them blank.
struct ReadCase {
  std::string frame;
  Kind kind;
  std::string type;
  Json data;
};

// Valid JSON that is no object goes under raw as its parsed value, so "7" gives the number 7. Text
// that does not parse goes there as trimmed text: " {not json " gives "{not json". A byte order
// mark is not trimmed, and turns the {} behind it into plain text.
TEST(FrameReading, TextFramesBecomeEvents) {
  const Json notify = Json::parse(R"({"type":"notify","event":"card.dealt","n":1})");
  // A type that is missing, empty, null, false, zero, [] or {} counts as none: the event is
  // "message" and the object stays the data. A filled type that is not text, such as 5 or true,
  // puts the frame's whole text under raw, as a string and not as an object.
  const std::vector<ReadCase> cases = {
      {"", Kind::nothing, "", nullptr},
      {" \n\t\r ", Kind::nothing, "", nullptr},
      {"\xe3\x80\x80\xc2\xa0", Kind::nothing, "", nullptr},  // Unicode white space only
      {R"({"type":"notify","event":"card.dealt","n":1})", Kind::event, "notify", notify},
      {"  {\"type\":\"notify\",\"event\":\"card.dealt\",\"n\":1}\n", Kind::event, "notify", notify},
      {R"({"event":"x"})", Kind::event, "message", Json{{"event", "x"}}},
      {R"({"type":""})", Kind::event, "message", Json{{"type", ""}}},
      {R"({"type":null})", Kind::event, "message", Json{{"type", nullptr}}},
      {R"({"type":false})", Kind::event, "message", Json{{"type", false}}},
      {R"({"type":0})", Kind::event, "message", Json{{"type", 0}}},
      {R"({"type":0.0})", Kind::event, "message", Json{{"type", 0.0}}},
      {R"({"type":[]})", Kind::event, "message", Json{{"type", Json::array()}}},
      {R"({"type":{}})", Kind::event, "message", Json{{"type", Json::object()}}},
      {R"({"type":5})", Kind::event, "message", Json{{"raw", R"({"type":5})"}}},
      {R"({"type":true})", Kind::event, "message", Json{{"raw", R"({"type":true})"}}},
      {R"({"type":{"a":1}})", Kind::event, "message", Json{{"raw", R"({"type":{"a":1}})"}}},
      {"[1, 2]", Kind::event, "message", Json{{"raw", Json::array({1, 2})}}},
      {R"("text")", Kind::event, "message", Json{{"raw", "text"}}},
      {"7", Kind::event, "message", Json{{"raw", 7}}},
      {"null", Kind::event, "message", Json{{"raw", nullptr}}},
      {"hello", Kind::event, "message", Json{{"raw", "hello"}}},
      {" {not json ", Kind::event, "message", Json{{"raw", "{not json"}}},
      {"\xef\xbb\xbf{}", Kind::event, "message", Json{{"raw", "\xef\xbb\xbf{}"}}},
      {R"({"type":"pong"})", Kind::event, "pong", Json{{"type", "pong"}}},
  };
  for (const auto& c : cases) {
    const FrameReading r = read_text_frame(c.frame, ChannelKind::presence);
    EXPECT_EQ(r.kind, c.kind) << c.frame;
    if (c.kind != Kind::event) continue;
    EXPECT_EQ(r.type, c.type) << c.frame;
    EXPECT_EQ(r.data, c.data) << c.frame;
    // The data keeps the frame's member order.
    EXPECT_EQ(r.data.dump(), c.data.dump()) << c.frame;
  }
}

// The match is on the exact type: further members and outer white space do not matter, but "Pong"
// in another case, or a list holding the word, is an ordinary event.
TEST(FrameReading, TheTableChannelConsumesPongs) {
  EXPECT_EQ(read_text_frame(R"({"type":"pong"})", ChannelKind::table).kind, Kind::pong);
  EXPECT_EQ(read_text_frame(" {\"type\":\"pong\",\"t\":1}\n", ChannelKind::table).kind, Kind::pong);
  EXPECT_EQ(read_text_frame(R"({"type":"Pong"})", ChannelKind::table).kind, Kind::event);
  EXPECT_EQ(read_text_frame(R"(["pong"])", ChannelKind::table).kind, Kind::event);
}

TEST(FrameReading, BinaryFramesReadAsTheirUtf8Text) {
  const std::string object = "{\"type\":\"notify\",\"s\":\"\xe2\x99\xa0\"}";
  const FrameReading text = read_text_frame(object, ChannelKind::table);
  const FrameReading binary = read_binary_frame(object, ChannelKind::table);
  EXPECT_EQ(binary.type, text.type);
  EXPECT_EQ(binary.data, text.data);

  // Bytes that are not UTF-8 do not lose the frame. 0xff and 0xfe each become one replacement
  // character, and as the result is not JSON it is kept under raw.
  const FrameReading junk = read_binary_frame("ab\xff\xfe", ChannelKind::presence);
  EXPECT_EQ(junk.type, "message");
  EXPECT_EQ(junk.data, (Json{{"raw", "ab\xef\xbf\xbd\xef\xbf\xbd"}}));
}

TEST(FrameReading, DeepNestingIsReadAsText) {
  // One level over the limit keeps the frame as text under raw; exactly MAX_FRAME_DEPTH levels,
  // tried next, still parse to a list.
  const std::string deep =
      std::string(MAX_FRAME_DEPTH + 1, '[') + std::string(MAX_FRAME_DEPTH + 1, ']');
  const FrameReading r = read_text_frame(deep, ChannelKind::table);
  EXPECT_EQ(r.data, (Json{{"raw", deep}}));
  const std::string fits = std::string(MAX_FRAME_DEPTH, '[') + std::string(MAX_FRAME_DEPTH, ']');
  EXPECT_TRUE(read_text_frame(fits, ChannelKind::table).data["raw"].is_array());
  // Brackets inside texts do not count.
  const std::string quoted = "[\"" + std::string(2 * MAX_FRAME_DEPTH, '[') + "\"]";
  // The text holds twice the limit in brackets, yet the real depth is one.
  EXPECT_TRUE(read_text_frame(quoted, ChannelKind::table).data["raw"].is_array());
}

// A sequence that is right so far and then breaks off gives one replacement: e2 82 gives one.
// Bytes that cannot form a sequence are replaced singly: a0 may not follow ed, so ed a0 80 gives
// three. The literals before "A" are split because A would be read as another digit of the hex
// escape.
TEST(TextTrim, InvalidUtf8IsReplacedAsPythonDoes) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"plain", "plain"},
      {"\xe2\x99\xa0", "\xe2\x99\xa0"},
      {"\xff", "\xef\xbf\xbd"},
      {"\xe2\x82", "\xef\xbf\xbd"},  // cut short: one replacement
      {"\xe2\x82x", "\xef\xbf\xbdx"},
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                  // overlong
      {"\xf0\x9f\x82"
       "A",
       "\xef\xbf\xbd"
       "A"},
      {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // above U+10FFFF
      {"\xf0\x9f\x82\xa1", "\xf0\x9f\x82\xa1"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_utf8_lossy(c.bytes), c.text);
}

TEST(TextTrim, TrimsUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(trim_white_space(" \t/ws/presence/\n"), "/ws/presence/");
  EXPECT_EQ(trim_white_space("\xe2\x80\x83x\xe3\x80\x80"), "x");  // em space, ideographic space
  // The separators 0x1f and 0x1c count as white space here, though isspace in the C locale does
  // not take them.
  EXPECT_EQ(trim_white_space("\x1fx\x1c"), "x");
  EXPECT_EQ(trim_white_space("\xe2\x80\x8bx"), "\xe2\x80\x8bx");  // a zero-width space stays
  EXPECT_EQ(trim_white_space(" \xe2\x99\xa0 "), "\xe2\x99\xa0");
  EXPECT_EQ(trim_white_space("   "), "");
}

}  // namespace
}  // namespace livewire
