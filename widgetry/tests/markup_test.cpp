/*
 * Checks the conversion of bracket markup to rich text and to plain text. A table feeds inputs
 * through html(), which converts them and cuts off the outer span, so each row lists only the
 * inner HTML. The last test joins escaping and conversion to show that user text cannot bring in
 * tags of its own.
 */
#include <widgetry/markup.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string html(const char* markup) {
  const QString full = widgetry::markup_to_html(QString::fromUtf8(markup));
  // Strips the wrapper that keeps white space.
  const QString open = QStringLiteral("<span style=\"white-space:pre-wrap\">");
  EXPECT_TRUE(full.startsWith(open));
  // The 7 is the length of the closing "</span>". Only the opening wrapper is verified above; the
  // end is cut by length.
  return full.mid(open.size(), full.size() - open.size() - 7).toStdString();
}

TEST(MarkupTest, TagsBecomeRichTextAndTextIsEscaped) {
  struct Case {
    const char* markup;
    const char* want;
  };
  // Tags still open at the end are closed in reverse order. In the overlapping row, [/b] closes
  // the inner i first, and the later [/i] finds nothing open and vanishes. An alpha of 80 hex is
  // 128/255, hence 0.502.
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"[b]cat.png[/b]\n12 KB", "<b>cat.png</b><br/>12 KB"},
      {"[color=#ff0000]red[/color]", "<span style=\"color:#ff0000\">red</span>"},
      {"[color=ff000080]x[/color]", "[color=ff000080]x"},  // no '#': not a colour, kept as text
      {"[color=#ff000080]x[/color]", "<span style=\"color:rgba(255,0,0,0.502)\">x</span>"},
      {"[ref=https://a.example/?q=1&x=\"2\"]site[/ref]",
       "<a href=\"https://a.example/?q=1&amp;x=&quot;2&quot;\">site</a>"},
      {"[size=20]big[/size]", "<span style=\"font-size:20px\">big</span>"},
      {"<script>alert(1)</script> & co", "&lt;script&gt;alert(1)&lt;/script&gt; &amp; co"},
      {"[color=red\" onclick=\"x]t[/color]", "[color=red&quot; onclick=&quot;x]t"},
      {"&bl;b&br; is literal", "[b] is literal"},
      {"[b][i]unclosed", "<b><i>unclosed</i></b>"},
      {"[b]a[i]b[/b]c[/i]", "<b>a<i>b</i></b>c"},
      {"[unknown]x[/unknown] [/b]", "[unknown]x[/unknown] "},
      {"open [bracket", "open [bracket"},
  };
  for (const auto& c : cases) EXPECT_EQ(html(c.markup), c.want) << c.markup;
}

TEST(MarkupTest, PlainFormDropsTagsAndEscapeMakesUserTextInert) {
  EXPECT_EQ(widgetry::markup_to_plain(u"[b]Hi[/b] &bl;x&br;").toStdString(), "Hi [x]");
  const QString nickname = QStringLiteral("[color=#f00]Evil[/color] & <b>");
  // Only the nickname is escaped, before the real tags go round it, so the outer [b] still works.
  const QString markup =
      QStringLiteral("[b]") + widgetry::escape_markup(nickname) + QStringLiteral("[/b]");
  EXPECT_EQ(html(markup.toUtf8().constData()), "<b>[color=#f00]Evil[/color] &amp; &lt;b&gt;</b>");
}

}  // namespace
