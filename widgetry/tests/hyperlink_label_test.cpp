/*
 * Checks that a tap on a reference in a label opens that reference's address, and that open_url
 * passes on only http and https addresses. Both parts swap in their own opener through
 * set_url_opener, which returns the previous one, and put that back when done. The label's taps
 * end in a recording opener, with a virtual clock setting the time between them.
 */
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/log_capture.h>
#include <widgetry/hyperlink_label.h>
#include <widgetry/url_opener.h>

#include <testsupport/gui_app.h>

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HyperlinkLabelTest : public testsupport::GuiTest {
 protected:
  HyperlinkLabelTest() {
    previous = widgetry::set_url_opener([this](const QUrl& url) {
      opened.push_back(url.toString().toStdString());
      return true;
    });
    label.set_markup(false);  // ignored: markup stays on
    label.set_text(
        QStringLiteral("[ref=https://a.example/]AAAAAAAA[/ref]    "
                       "[ref=http://b.example/x]BBBBBBBB[/ref]"));
    label.set_font_size(20);
    label.resize(400, 40);
    label.show();
  }
  // The installed opener captures this fixture, so it has to be taken out before the members it
  // writes to are destroyed.
  ~HyperlinkLabelTest() override { widgetry::set_url_opener(previous); }
  QPoint point_of(const QString& anchor_text) {
    // Finds a point on the span by scanning the label for the reference it names.
    for (int x = 0; x < label.width(); x += 2) {
      if (!label.ref_at(QPointF(x, label.height() / 2.0)).isEmpty() &&
          label.ref_at(QPointF(x, label.height() / 2.0)).contains(anchor_text)) {
        // The scan stops at the span's left edge; 4 pixels further in keeps the click off the
        // boundary.
        return QPoint(x + 4, label.height() / 2);
      }
    }
    ADD_FAILURE() << "no span " << anchor_text.toStdString();
    return {};
  }
  testsupport::VirtualClock clock;
  widgetry::UrlOpener previous;
  std::vector<std::string> opened;
  widgetry::HyperlinkLabel label;
};

TEST_F(HyperlinkLabelTest, EachSpanOpensItsOwnAddressAndDoubleTapsOpenOnce) {
  const QPoint a = point_of(QStringLiteral("a.example"));
  const QPoint b = point_of(QStringLiteral("b.example"));
  QTest::mouseClick(&label, Qt::LeftButton, {}, a);
  // The second click, 0.1 s after the first, is dropped as a double tap; the click on the other
  // span comes 0.3 s after the first and opens its address.
  clock.advance(0.1);
  QTest::mouseClick(&label, Qt::LeftButton, {}, a);
  clock.advance(0.2);
  QTest::mouseClick(&label, Qt::LeftButton, {}, b);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://a.example/", "http://b.example/x"}));
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(label.width() - 2, 2));
  EXPECT_EQ(opened.size(), 2u) << "a tap outside every span opens nothing";
}

TEST(UrlOpenerTest, OnlyHttpAndHttpsAddressesReachTheOpener) {
  int calls = 0;
  // Counts the call and returns true in one expression, so a false from open_url below means the
  // address was refused.
  auto previous = widgetry::set_url_opener([&](const QUrl&) { return ++calls > 0; });
  testsupport::LogCapture cap;
  struct Case {
    const char* address;
    bool opened;
  };
  for (const Case& c : {Case{"https://site.example/a?b=1", true}, Case{"HTTP://site.example", true},
                        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                        Case{"site.example", false}, Case{"https://", false}, Case{"", false}}) {
    EXPECT_EQ(widgetry::open_url(QString::fromUtf8(c.address)), c.opened) << c.address;
  }
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(cap.contains("Refused to open a link that is not http(s): file:///etc/passwd"));
  widgetry::set_url_opener(previous);
}

}  // namespace
