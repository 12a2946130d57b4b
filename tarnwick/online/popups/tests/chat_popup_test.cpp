/*
 * Checks the rule for a chat message on its own, then the popup that applies it. The fixture opens
 * the popup with two recording callbacks: one stores the message and holds back its completion
 * function, so a test decides when and how the answer arrives, and the other collects the English
 * form of each text shown. The debounce and the time-out pass by advancing a virtual clock. A
 * popup may be gone once it closes, so tests also hold it in a QPointer taken right after opening.
 */
#include <tarnwick/online/popups/chat_popup.h>
#include <tarnwick/online/popups/tests/popup_test_support.h>

#include <widgetry/rounded_label.h>

#include <QPlainTextEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarnwick::online::testing {
namespace {

// Decodes the whole piece on each round, so a character of several bytes or two UTF-16 units still
// counts as one repetition.
QString repeat(const char* piece, int times) {
  QString out;
  for (int i = 0; i < times; ++i) out += QString::fromUtf8(piece);
  return out;
}

TEST(ChatMessageTest, TheLimitCountsCharactersNotUnitsOrBytes) {
  struct Case {
    QString input;
    ChatCheck check;
  };
  // White space is trimmed at the ends before counting, so 2 + 100 + 2 characters pass as 100,
  // while the space between two runs of 50 counts and makes 101. Counting with QString::size()
  // would wrongly refuse the 100 playing cards.
  const Case cases[] = {
      {QStringLiteral(" \n\t "), ChatCheck::empty},
      {repeat("a", 100), ChatCheck::ok},
      {repeat("a", 101), ChatCheck::too_long},
      {QStringLiteral("  ") + repeat("a", 100) + QStringLiteral(" \n"), ChatCheck::ok},
      {repeat("a", 50) + QStringLiteral(" ") + repeat("a", 50), ChatCheck::too_long},
      {repeat("牌", 100), ChatCheck::ok},  // 300 bytes
      {repeat("牌", 101), ChatCheck::too_long},
      {repeat("🂡", 100), ChatCheck::ok},  // 200 UTF-16 units
      {repeat("🂡", 101), ChatCheck::too_long},
      {QStringLiteral("line one\nline two"), ChatCheck::ok},
  };
  for (const Case& c : cases)
    EXPECT_EQ(chat_message(c.input).check, c.check) << c.input.toStdString();
  EXPECT_EQ(chat_message(QStringLiteral("  hi there \n")).text, "hi there");
  // The prompt left as it is fits.
  EXPECT_EQ(chat_message(texts::CHAT_PROMPT.q(false)).text.toUcs4().size(), 53);
  // toUcs4() yields one element per code point, so its size counts the way the limit does.
  EXPECT_EQ(chat_message(texts::CHAT_PROMPT.q(true)).text.toUcs4().size(), 20);
}

class ChatPopupTest : public PopupTest {
 protected:
  widgetry::Popup* open(bool chinese = false) {
    return open_chat_popup(
        test_look(chinese),
        [this](const std::string& message, std::function<void(bool)> done) {
          // The completion is stored, not called, which leaves the popup waiting until the test
          // calls pending. A second message would overwrite the first completion.
          sent.push_back(message);
          pending = std::move(done);
        },
        [this](const TwoLanguageText& text) { shown.push_back(text.in(false)); }, &window);
  }
  void type(widgetry::Popup* popup, const QString& text) {
    child<QPlainTextEdit>(popup, "msg_input")->setPlainText(text);
  }
  // The clock moves on after the click, so a following send() is not swallowed by the debounce. If
  // that one has no effect, the popup itself held it back.
  void send(widgetry::Popup* popup) {
    click(child(popup, "button_send"));
    clock.advance(2.1);  // past the debounce
  }
  std::vector<std::string> sent;
  std::vector<std::string> shown;
  std::function<void(bool)> pending;
};

TEST_F(ChatPopupTest, SendingClosesThePopupOnceTheAnswerIsBack) {
  widgetry::Popup* popup_raw = open();
  QPointer<widgetry::Popup> popup(popup_raw);
  EXPECT_EQ(popup_raw->title(), "Send a message");
  EXPECT_EQ(child<QPlainTextEdit>(popup_raw, "msg_input")->toPlainText(),
            texts::CHAT_PROMPT.q(false));
  type(popup_raw, QStringLiteral("  Back in 5 minutes  "));
  send(popup_raw);
  send(popup_raw);  // waiting for the answer: not sent twice
  EXPECT_EQ(sent, std::vector<std::string>{"Back in 5 minutes"});
  EXPECT_TRUE(is_open(popup));
  // The popup closes on the answer, not on the click. Success shows no text; the failure further
  // down closes the popup too but shows one.
  pending(true);
  EXPECT_FALSE(is_open(popup));
  EXPECT_TRUE(shown.empty());

  widgetry::Popup* again_raw = open(true);
  QPointer<widgetry::Popup> again(again_raw);
  send(again_raw);  // the prompt itself
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], texts::CHAT_PROMPT.in(true));
  pending(false);
  // The popup is Chinese here, yet the text is English because the fixture records text.in(false).
  EXPECT_EQ(shown, std::vector<std::string>{"Failed to send message."});
  EXPECT_FALSE(is_open(again));
}

TEST_F(ChatPopupTest, TheFirstFocusSelectsThePromptSoTypingReplacesIt) {
  for (const bool chinese : {false, true}) {
    for (const Qt::FocusReason reason : {Qt::MouseFocusReason, Qt::TabFocusReason}) {
      widgetry::Popup* popup = open(chinese);
      auto* field = child<QPlainTextEdit>(popup, "msg_input");
      // A widget gets the keyboard focus only in the active window, so without this wait
      // hasFocus() below might never become true. The limit is in milliseconds.
      ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 5000));
      if (reason == Qt::MouseFocusReason) {
        // A mouse press normally places the cursor and drops any selection, so this way in checks
        // that the selection outlasts the click that gives the focus.
        QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
      } else {
        field->setFocus(reason);
      }
      ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
      QTest::keyClicks(field, QStringLiteral("Hi"));
      EXPECT_EQ(field->toPlainText(), QStringLiteral("Hi")) << chinese << " " << reason;
      // Later clicks place the cursor: what is typed then is added.
      QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, field->viewport()->rect().center());
      // The centre of the field lies past the short text, so the cursor lands behind "Hi" and the
      // result is "Hi!". Were the text selected again, only "!" would remain.
      QTest::keyClicks(field, QStringLiteral("!"));
      EXPECT_EQ(field->toPlainText(), QStringLiteral("Hi!")) << chinese << " " << reason;
      popup->dismiss();
    }
  }
}

TEST_F(ChatPopupTest, EmptyAndTooLongMessagesAreNotSentAndThePopupStays) {
  widgetry::Popup* popup_raw = open();
  QPointer<widgetry::Popup> popup(popup_raw);
  type(popup_raw, QStringLiteral(" \n "));
  send(popup_raw);
  // A blank message is dropped silently, unlike one that is too long, which gets a text.
  EXPECT_TRUE(shown.empty());
  type(popup_raw, repeat("x", 101));
  send(popup_raw);
  EXPECT_EQ(shown,
            std::vector<std::string>{"Message is too long, please limit to 100 characters."});
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(is_open(popup));
  // The refused text stays in the field in full, so the user can shorten it.
  EXPECT_EQ(child<QPlainTextEdit>(popup_raw, "msg_input")->toPlainText().size(), 101);
  // Neither refusal leaves the popup waiting for an answer: a valid message still goes out from
  // the same popup.
  type(popup_raw, repeat("牌", 100));
  send(popup_raw);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(ChatPopupTest, WhatIsTypedIsSentAndShownAsPlainText) {
  widgetry::Popup* popup_raw = open();
  QPointer<widgetry::Popup> popup(popup_raw);
  EXPECT_FALSE(child<widgetry::RoundedLabel>(popup_raw, "info_label")->markup());
  EXPECT_TRUE(child<widgetry::RoundedLabel>(popup_raw, "info_label")
                  ->text()
                  .contains(QStringLiteral("important notice to other players in this table.")));
  // HTML tags, bracket tags and an entity must all arrive unchanged, neither interpreted nor
  // escaped.
  type(popup_raw, QStringLiteral("<b>hi</b> [color=ff0000]x[/color] &amp;"));
  send(popup_raw);
  EXPECT_EQ(sent, std::vector<std::string>{"<b>hi</b> [color=ff0000]x[/color] &amp;"});
}

TEST_F(ChatPopupTest, CancelAndTheTimerCloseWithoutSending) {
  widgetry::Popup* popup_raw = open();
  QPointer<widgetry::Popup> popup(popup_raw);
  type(popup_raw, QStringLiteral("typed"));
  click(child(popup_raw, "button_cancel"));
  EXPECT_FALSE(is_open(popup));
  widgetry::Popup* timed_raw = open();
  QPointer<widgetry::Popup> timed(timed_raw);
  // The two steps bracket the time-out: still open at 29 seconds, closed by 30.5. The cancelled
  // popup and the timed one both leave sent empty.
  clock.advance(29.0);
  EXPECT_TRUE(is_open(timed));
  clock.advance(1.5);
  EXPECT_FALSE(is_open(timed));
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace tarnwick::online::testing
