// Runs the asset-generator program itself: a broken language file must stop it before it writes
// anything, so a failed build never leaves a half-updated asset folder.
#include <testsupport/temp_dir.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct GeneratorRun {
  int exit_code;
  std::string errors;
};

// Runs the real program and waits up to a minute for it; the error output is read after that wait,
// so a finished run's messages are complete.
GeneratorRun run_generator(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(ASSET_GENERATOR), arguments);
  process.waitForFinished(60000);
  return {process.exitCode(), process.readAllStandardError().toStdString()};
}

// Sets up an output folder that already holds a card from an earlier build, and an empty locales
// folder for each test to fill.
class GeneratorMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "locales");
    fs::create_directories(root_ / "out/cards");
    // The content is plain text, not a picture, so any regenerated card would differ from it.
    std::ofstream(root_ / "out/cards/A1.png") << "earlier build";
  }
  // Options come as name and value pairs, with --locales at positions 2 and 3; the missing-option
  // test cuts it out by position, so keep this order.
  QStringList arguments() const {
    return {"--out",     QString::fromStdString((root_ / "out").string()),
            "--locales", QString::fromStdString((root_ / "locales").string()),
            "--fonts",   QStringLiteral(TARNWICK_NOTO_FONT_DIR)};
  }

  std::string earlier_card() const { return testsupport::read_text(root_ / "out/cards/A1.png"); }

  testsupport::TempDir temp_;
  const fs::path& root_ = temp_.path();
};

TEST_F(GeneratorMainTest, BrokenLanguageFileStopsTheRunBeforeAnythingIsWritten) {
  // The Chinese file is a good one, which leaves the cut-off English file as the only language
  // fault.
  fs::copy_file(fs::path(TARNWICK_LOCALES_DIR) / "language_chn.json",
                root_ / "locales/language_chn.json");
  std::ofstream(root_ / "locales/language_eng.json") << "{\"window_title\": ";
  const GeneratorRun run = run_generator(arguments());
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.errors.find("language_eng.json is not valid JSON"), std::string::npos)
      << run.errors;
  // Two signs that nothing was written: the old card is unchanged, and no locales folder has
  // appeared in the output.
  EXPECT_EQ(earlier_card(), "earlier build");
  EXPECT_FALSE(fs::exists(root_ / "out/locales"));
}

TEST_F(GeneratorMainTest, MissingOptionIsExplained) {
  QStringList partial = arguments();
  // Removes positions 2 and 3, the name together with its value, so --out and --fonts stay well
  // formed.
  partial.erase(partial.begin() + 2, partial.begin() + 4);  // no --locales
  const GeneratorRun run = run_generator(partial);
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.errors.find("missing option --locales"), std::string::npos) << run.errors;
  EXPECT_EQ(earlier_card(), "earlier build");
}

}  // namespace
