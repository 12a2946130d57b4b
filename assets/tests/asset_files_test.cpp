// Checks the generated asset folder: every file of the list exists and decodes as its kind.
#include <assets/asset_names.h>
#include <assets/generator/wav_file.h>
#include <assets/language_keys.h>
#include <assets/tests/zip_entries.h>

#include <QByteArray>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The build must define this macro as the path of the folder to check.
const fs::path ASSET_DIR = TARNWICK_ASSET_OUT;

QByteArray read_bytes(const fs::path& path) {
  QFile file(QString::fromStdString(path.string()));
  // An unreadable file gives empty bytes, which the WAV and font checks then reject.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Every frame of an animation archive decodes, and all frames share one size.
int decodable_frames(const fs::path& path) {
  const auto entries = assettest::zip_entries(read_bytes(path));
  QSize size;
  for (const auto& [name, data] : entries) {
    const QImage frame = QImage::fromData(data, "PNG");
    // The size starts out invalid, so the first frame sets it and later ones must match. The -1
    // for a bad frame fails the caller's minimum of 8.
    if (frame.isNull() || (size.isValid() && frame.size() != size)) return -1;
    size = frame.size();
  }
  return static_cast<int>(entries.size());
}

bool is_font_collection_or_face(const QByteArray& bytes) {
  return bytes.startsWith("ttcf") || bytes.startsWith("OTTO") ||
         bytes.startsWith(QByteArray("\0\1\0\0", 4));
}

TEST(AssetFilesTest, EveryListedFileExistsAndDecodes) {
  const auto files = assets::all_asset_files();
  // The fixed parts add up to 88, plus the belts and avatars; adding or removing a listed file
  // means changing this sum.
  EXPECT_EQ(files.size(),
            54U + 7 + 8 + assets::TITLE_BELT_COUNT + assets::AVATAR_COUNT + 3 + 10 + 3 + 3);
  for (const auto& asset : files) {
    const fs::path path = ASSET_DIR / asset.path;
    SCOPED_TRACE(asset.path);
    // A missing file ends the test here, while most decoding failures below are recorded and the
    // loop goes on.
    ASSERT_TRUE(fs::exists(path));
    switch (asset.kind) {
      case assets::AssetKind::image:
        EXPECT_FALSE(QImage(QString::fromStdString(path.string())).isNull());
        break;
      case assets::AssetKind::animation:
        EXPECT_GE(decodable_frames(path), 8);
        break;
      case assets::AssetKind::sound: {
        const auto info = assetgen::read_wav_info(read_bytes(path));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->channels, 1);
        // At 16-bit mono this is more than 2000 samples, or about 45 ms at 44100 Hz.
        EXPECT_GT(info->data_bytes, 4000U);
        break;
      }
      case assets::AssetKind::font:
        EXPECT_TRUE(is_font_collection_or_face(read_bytes(path).left(4)));
        break;
      case assets::AssetKind::language: {
        std::ifstream in(path);
        // With exceptions turned off, malformed JSON yields a discarded value, which is not an
        // object, so the check fails without a throw.
        EXPECT_TRUE(json::parse(in, nullptr, false).is_object());
        break;
      }
    }
  }
}

TEST(AssetFilesTest, PicturesAreLargeEnoughForDenseScreens) {
  // Shown sizes: cards 65 x 100, icons about 50, avatars about 100, animations 300, logo 200.
  const struct {
    std::string path;
    // Four times the shown size of 65 x 100 in each direction.
    QSize at_least;
  } cases[] = {{assets::card_face_file("10", 1), {260, 400}},
               {std::string(assets::CARD_BACK_FILE), {260, 400}},
               {assets::join(assets::CARDS_DIR, "RJ2.png"), {128, 128}},
               {assets::avatar_file(47), {200, 200}},
               {std::string(assets::APP_ICON_FILE), {256, 256}},
               {std::string(assets::LEVEL_STAR_FILE), {128, 128}}};
  for (const auto& c : cases) {
    const QImage image(QString::fromStdString((ASSET_DIR / c.path).string()));
    // An image that can't be loaded has width and height 0, so it fails here too.
    EXPECT_GE(image.width(), c.at_least.width()) << c.path;
    EXPECT_GE(image.height(), c.at_least.height()) << c.path;
  }
}

TEST(AssetFilesTest, TranslationRecordCoversEveryCaptionInBothDirections) {
  std::ifstream chn_in(ASSET_DIR / assets::LANGUAGE_CHN_FILE);
  std::ifstream eng_in(ASSET_DIR / assets::LANGUAGE_ENG_FILE);
  std::ifstream record_in(ASSET_DIR / assets::TRANSLATION_FILE);
  // Parsing throws on a missing or malformed file, which ends the test as a failure.
  const json chn = json::parse(chn_in);
  const json eng = json::parse(eng_in);
  const json record = json::parse(record_in);
  for (std::string_view key : assets::TRANSLATED_CAPTION_KEYS) {
    // Looking up a key that a language file lacks throws, so both files must hold every caption.
    const std::string chinese = chn.at(std::string(key));
    const std::string english = eng.at(std::string(key));
    // One flat record serves both directions, so two keys with the same Chinese text must also
    // share their English text, and the reverse. A caption without an entry yields an empty string
    // and fails the comparison unless its translation is empty.
    EXPECT_EQ(record.value(chinese, ""), english) << key;
    EXPECT_EQ(record.value(english, ""), chinese) << key;
  }
}

}  // namespace
