/*
 * Checks which name simplified_chinese_family picks from a list of families: an SC one, else the
 * first name, or an empty string for an empty list.
 */
#include <widgetry/font_family.h>

#include <gtest/gtest.h>

namespace {

TEST(SimplifiedChineseFamily, TakesTheScFamilyOfTheCollection) {
  using widgetry::simplified_chinese_family;
  const QStringList collection = {"Noto Sans CJK JP",      "Noto Sans CJK KR",
                                  "Noto Sans CJK SC",      "Noto Sans CJK TC",
                                  "Noto Sans CJK HK",      "Noto Sans Mono CJK JP",
                                  "Noto Sans Mono CJK SC", "Noto Sans Mono CJK TC"};
  // The SC name stands third, behind two others, and is preferred to the Mono SC one further on.
  EXPECT_EQ(simplified_chinese_family(collection), "Noto Sans CJK SC");
  EXPECT_EQ(simplified_chinese_family({"Noto Sans Mono CJK JP", "Noto Sans Mono CJK SC"}),
            "Noto Sans Mono CJK SC");
  EXPECT_EQ(simplified_chinese_family({"Noto Sans SC"}), "Noto Sans SC");
  EXPECT_EQ(simplified_chinese_family({"Other Sans", "Other Serif"}), "Other Sans");
  EXPECT_EQ(simplified_chinese_family({}), "");
}

}  // namespace
