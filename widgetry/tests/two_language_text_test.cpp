#include <widgetry/two_language_text.h>

#include <gtest/gtest.h>

namespace {

constexpr widgetry::TwoLanguageText CLOSE{"关闭", "Close"};

TEST(TwoLanguageTextTest, TheLanguageChoosesTheTextInBothForms) {
  EXPECT_EQ(CLOSE.in(true), "关闭");
  EXPECT_EQ(CLOSE.in(false), "Close");
  // Read as UTF-8: two characters, not six bytes.
  EXPECT_EQ(CLOSE.q(true), QString::fromUtf8("关闭"));
  EXPECT_EQ(CLOSE.q(true).size(), 2);
  EXPECT_EQ(CLOSE.q(false), QStringLiteral("Close"));
}

}  // namespace
