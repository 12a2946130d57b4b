/*
 * Pins the exact text of outgoing frames by encoding records and comparing them with literals. The
 * command builders only make the JSON records; encode_frame turns them into text without spaces,
 * with members in the order they were added and everything beyond ASCII escaped, and throws on a
 * record that is not an object.
 */
#include <services/livewire/frame_text.h>
#include <services/livewire/table_commands.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace livewire {
namespace {

using rulewright::Card;

TEST(FrameText, IsCompactOrderedAndAscii) {
  const struct {
    Json record;
    const char* text;
  } cases[] = {
      {Json{{"type", "ping"}}, R"({"type":"ping"})"},
      {Json{{"type", "x"}, {"a", 1}, {"b", Json::array({true, nullptr, 1.5})}},
       R"({"type":"x","a":1,"b":[true,null,1.5]})"},
      {Json{{"z", 1}, {"a", 2}}, R"({"z":1,"a":2})"},
      {Json{{"suit", "♠"}}, R"({"suit":"\u2660"})"},
      {Json{{"t", "你好"}}, R"({"t":"\u4f60\u597d"})"},
      {Json{{"t", "🂡"}}, R"({"t":"\ud83c\udca1"})"},
      {Json{{"t", "a\"b\\c\n\x01"}}, R"({"t":"a\"b\\c\n\u0001"})"},
      {Json{{"t", "\x7f"}}, "{\"t\":\"\x7f\"}"},
      {Json{{"t", "\\u007f"}}, R"({"t":"\\u007f"})"},
      {Json::object(), "{}"},
  };
  for (const auto& c : cases) EXPECT_EQ(encode_frame(c.record), c.text) << c.text;
}

TEST(FrameText, RefusesAnythingButAnObject) {
  for (const Json& v : {Json(nullptr), Json::array({1}), Json("text"), Json(5)})
    EXPECT_THROW(encode_frame(v), std::invalid_argument) << v.dump();
  // A text that is not UTF-8 cannot be written.
  EXPECT_THROW(encode_frame(Json{{"t", "\xff"}}), std::exception);
}

// Each card travels as a list of two texts, and an empty play still carries an empty list.
TEST(TableCommands, FramesInTheirExactText) {
  const rulewright::Cards play = {Card("7", "♠"), Card("10", "♥"), Card("BJ", "BJ")};
  const struct {
    Json frame;
    const char* text;
  } cases[] = {
      {get_table_state_frame(), R"({"type":"get_table_state"})"},
      {start_game_frame(), R"({"type":"start_game"})"},
      {stop_game_frame(), R"({"type":"stop_game"})"},
      {call_card_frame("♠", 2), R"({"type":"call_card","suit":"\u2660","seat_no":2})"},
      {anti_call_frame("RJ"), R"({"type":"anti_call","anti_called_trump":"RJ"})"},
      {play_cards_frame(play),
       R"({"type":"play_cards","cards_played":[["7","\u2660"],["10","\u2665"],["BJ","BJ"]]})"},
      {play_cards_frame({}), R"({"type":"play_cards","cards_played":[]})"},
      {put_down_bottom_frame(true, {Card("K", "♦")}, Json{{"♦", 1}, {"BJ", 0}}),
       R"({"type":"put_down_bottom","is_baguo":true,"bottom_cards":[["K","\u2666"]],)"
       R"("calling_card_counts":{"\u2666":1,"BJ":0}})"},
  };
  for (const auto& c : cases) EXPECT_EQ(encode_frame(c.frame), c.text) << c.text;
  // The counts must be an object: a list is turned down when the frame is built, before encoding.
  EXPECT_THROW(put_down_bottom_frame(false, {}, Json::array()), std::invalid_argument);
}

}  // namespace
}  // namespace livewire
