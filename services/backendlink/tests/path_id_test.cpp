/*
 * Checks which ids may become a path segment: anything that could change the path or need escaping
 * gives no segment at all.
 */
#include <services/backendlink/path_id.h>

#include <gtest/gtest.h>

namespace backendlink {
namespace {

TEST(PathId, OnlyNumbersAndPlainTokensBecomeASegment) {
  EXPECT_EQ(PathId(42).segment(), "42");
  EXPECT_EQ(PathId(-3L).segment(), "-3");
  for (const char* good : {"t-7", "ABC_def", "550e8400-e29b-41d4-a716-446655440000"}) {
    EXPECT_EQ(PathId(good).segment(), good);
  }
  for (const char* bad : {"", "..", "a/b", "a?b", "a#b", "%2F", "a b", "é", "1.5"}) {
    EXPECT_FALSE(PathId(bad).segment()) << bad;
  }
  // Made of allowed characters throughout, so it is the length of 129 that gets it refused.
  EXPECT_FALSE(PathId(std::string(129, 'a')).segment());
}

}  // namespace
}  // namespace backendlink
