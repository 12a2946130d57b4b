/*
 * Checks how asset names resolve to files below a base folder. The fixture builds a small asset
 * tree in a temporary folder and makes it the base, which is state shared by the whole process, so
 * it is cleared after each test. The last test runs without the fixture, because it checks the
 * base that applies when none is set.
 */
#include <packages/asset_path/asset_path.h>
#include <resource_paths/resource_paths.h>
#include <testsupport/temp_dir.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using testsupport::TempDir;

class AssetPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.write("images/icon.png", "png");
    assets.write("locales/language_eng.json", "{}");
    assets.write("data/VERSION", "1.2\n");
    asset_path::set_base(assets.path());
  }
  // Without this, later tests would look in a folder that is removed along with the fixture, and
  // AssetBase would not see its environment variable win.
  void TearDown() override { asset_path::set_base({}); }
  TempDir assets;
};

TEST_F(AssetPathTest, ResolvesRelativeBareAndJoinedNames) {
  const auto base = assets.path();
  struct Case {
    std::filesystem::path name;
    std::filesystem::path expected;
  };
  // The first name is already relative to the base; the bare ones are found in a subfolder,
  // icon.png in images and VERSION in data.
  for (const auto& c : std::vector<Case>{
           {"locales/language_eng.json", base / "locales/language_eng.json"},
           {"icon.png", base / "images/icon.png"},
           {"VERSION", base / "data/VERSION"},
       }) {
    EXPECT_EQ(asset_path::must_find(c.name), c.expected.string()) << c.name;
  }
}

TEST_F(AssetPathTest, MissingOrEscapingNamesAreNotFound) {
  // The file really exists, so the names that lead to it are refused for their form and not
  // because nothing is there.
  assets.write("secret.txt", "x");
  const std::vector<std::filesystem::path> names = {
      "images/nothing.png", "", "images/../secret.txt", "../secret.txt",
      asset_path::join("avatars") / ".." / "secret.txt",
      // Absolute names, even of a file inside the base.
      assets.path() / "secret.txt", asset_path::join("images") / "icon.png"};
  for (const auto& name : names) {
    EXPECT_FALSE(asset_path::find(name)) << name;
    EXPECT_THROW(asset_path::must_find(name), asset_path::AssetMissing) << name;
  }
  // Unlike find and must_find, expected gives the path below the base even when no file is there.
  EXPECT_EQ(asset_path::expected("data/NOPE"), assets.path() / "data/NOPE");
}

TEST_F(AssetPathTest, FontsFallBackToTheSystemNotoFonts) {
  const std::filesystem::path system_dir("/usr/share/fonts/opentype/noto");
  // The fallback can only be checked where the system has these fonts.
  if (!std::filesystem::exists(system_dir / "NotoSansCJK-Bold.ttc")) GTEST_SKIP();
  EXPECT_EQ(asset_path::must_find("fonts/NotoSansSC-Bold.ttf"),
            (system_dir / "NotoSansCJK-Bold.ttc").string());
  EXPECT_EQ(asset_path::must_find("fonts/NotoSansSC-Regular.ttf"),
            (system_dir / "NotoSansCJK-Regular.ttc").string());
  // Once the base has its own copy, that one wins over the system font, even though the same name
  // was resolved to the system's a moment ago.
  assets.write("fonts/NotoSansSC-Regular.ttf", "font");
  EXPECT_EQ(asset_path::must_find("fonts/NotoSansSC-Regular.ttf"),
            (assets.path() / "fonts/NotoSansSC-Regular.ttf").string());
}

TEST_F(AssetPathTest, TheBaseLeadsTheWidgetsImageSearch) {
  asset_path::init_resources();
  const QString base = QString::fromStdString(assets.path().string());
  EXPECT_EQ(resource_paths::resolve_resource(QStringLiteral("images/icon.png")),
            QString::fromStdString((assets.path() / "images/icon.png").string()));
  TempDir other;
  asset_path::set_base(other.path());
  // Called again after the base changes: the new folder must lead the search, and the earlier one
  // must be gone from it.
  asset_path::init_resources();
  const QStringList folders = resource_paths::resource_paths();
  ASSERT_FALSE(folders.isEmpty());
  EXPECT_EQ(folders.front(), QString::fromStdString(other.path().string()));
  EXPECT_FALSE(folders.contains(base)) << "the earlier base stays registered";
}

TEST(AssetBase, EnvironmentOverridesTheExecutableFolder) {
  ::unsetenv("TARNWICK_ASSET_DIR");
  // Read with the variable unset, so a value from the caller's environment cannot decide the
  // result.
  const auto beside_exe = asset_path::default_base();
  EXPECT_EQ(beside_exe.filename(), "assets");
  ::setenv("TARNWICK_ASSET_DIR", "/tmp/elsewhere", 1);
  EXPECT_EQ(asset_path::default_base(), "/tmp/elsewhere");
  EXPECT_EQ(asset_path::base(), "/tmp/elsewhere");
  ::unsetenv("TARNWICK_ASSET_DIR");
}

}  // namespace
