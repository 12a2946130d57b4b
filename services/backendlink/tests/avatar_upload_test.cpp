/*
 * Checks the avatar upload from a picture file on disk to the bytes the server receives. The tests
 * write pictures whose pixel size and file size are chosen apart, upload them through the client,
 * then cut the PNG out of the recorded multipart body and decode it again. A second table goes
 * through the refusals and failed uploads, looking at the returned record, the log and the number
 * of requests that reached the server.
 */
#include <services/backendlink/tests/api_fixture.h>
#include <testsupport/picture_files.h>
#include <testsupport/temp_dir.h>

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace backendlink::testing {
namespace {

namespace fs = std::filesystem;

// A PNG of `size` in `format`, padded after its end chunk to `file_bytes` (decoders stop at the
// end chunk), so file size and pixel size can be chosen apart.
std::string write_picture(const fs::path& path, QSize size, QImage::Format format,
                          std::uintmax_t file_bytes = 0) {
  // The gradient is painted in RGB32 first and converted afterwards, because setPixel on an
  // indexed image takes a palette index and not a colour.
  QImage img(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) img.setPixel(x, y, qRgb(x % 256, y % 256, 90));
  }
  if (format == QImage::Format_Indexed8) {
    // ThresholdDither picks the closest palette colour for a pixel instead of spreading the error
    // over its neighbours.
    img = img.convertToFormat(format, Qt::ThresholdDither);
  } else {
    img = img.convertToFormat(format);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(img.save(&buffer, "PNG"));
  std::string data = bytes.toStdString();
  // Padding can only lengthen the file: with the default of 0, or a value below the encoded size,
  // the PNG stays as it was written.
  if (file_bytes > data.size()) data.resize(file_bytes, '\0');
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its path is handed to the client.
  std::ofstream(path, std::ios::binary) << data;
  return path.string();
}

struct Upload {
  std::string field_line;
  std::string content_type;
  QImage picture;
  std::string png;
};

// The one file part of the recorded multipart body.
Upload read_upload(const testsupport::RecordedRequest& request) {
  // Offsets are taken from the body text. With boundary XY the body starts "--XY", CRLF, so head
  // is 4 + 2 = 6. If the part's headers are 10 characters long, head_end is 16, the content starts
  // at 16 + 4 = 20, and for 3 content bytes end is 23, giving a length of 23 - 16 - 4 = 3.
  Upload u;
  const std::string ct = request.header("Content-Type");
  const std::string boundary = "--" + ct.substr(ct.find("boundary=") + 9);
  const std::string& body = request.body;
  const std::size_t head = body.find(boundary) + boundary.size() + 2;
  const std::size_t head_end = body.find("\r\n\r\n", head);
  const std::string headers = body.substr(head, head_end - head);
  u.field_line = headers.substr(0, headers.find("\r\n"));
  u.content_type = headers.substr(headers.find("\r\n") + 2);
  // The CRLF before the closing boundary belongs to the delimiter, so it is part of the search and
  // stays out of the PNG bytes.
  const std::size_t end = body.find("\r\n" + boundary + "--", head_end);
  u.png = body.substr(head_end + 4, end - head_end - 4);
  u.picture = QImage::fromData(QByteArray::fromStdString(u.png), "PNG");
  return u;
}

constexpr const char* UNREADABLE =
    "This file is not a picture that can be read. Please choose another one.";
constexpr const char* TOO_LARGE =
    "The picture is too large (40 million pixels at most). Please choose another one.";

class AvatarUpload : public ApiFixture {
 protected:
  testsupport::TempDir temp;
  // Refers into temp, so it has to be declared after it: members are initialised in declaration
  // order.
  const fs::path& dir = temp.path();
};

TEST_F(AvatarUpload, ShrinksOnlyLargeFilesAndAlwaysSendsAn8BitRgbaPng) {
  struct Case {
    QSize pixels;
    QImage::Format format;
    std::uintmax_t file_bytes;
    QSize sent;
  };
  // The limit is on file bytes, the box on pixels. 3000 x 2000 is scaled by 512/3000, and 2000 *
  // 512 / 3000 = 341.3 gives 341; 400 x 1000 is scaled by 512/1000, and 204.8 rounds up to 205.
  // The small grey and indexed pictures keep their size but must still arrive as RGBA.
  const Case cases[] = {
      {{600, 400}, QImage::Format_RGB32, ONE_MB, {600, 400}},        // exactly 1 MB: as it is
      {{3000, 2000}, QImage::Format_RGB32, ONE_MB + 1, {512, 341}},  // larger: into 512 x 512
      {{400, 1000}, QImage::Format_ARGB32, ONE_MB + 1, {205, 512}},
      {{300, 200}, QImage::Format_RGB32, ONE_MB + 1, {300, 200}},  // never enlarged
      {{64, 48}, QImage::Format_Grayscale8, 0, {64, 48}},
      {{64, 48}, QImage::Format_Indexed8, 0, {64, 48}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // only_request expects exactly one request at the path, so the uploads of earlier cases must
    // be gone.
    server.clear_requests();
    const std::string path =
        write_picture(dir / ("p" + std::to_string(n++) + ".img"), c.pixels, c.format, c.file_bytes);
    const MessageRecord r = api->upload_avatar(path);
    EXPECT_EQ(r.message, "Avatar uploaded successfully.");
    EXPECT_EQ(r.error, "");
    const Upload u = read_upload(only_request("/api/me/avatar/"));
    EXPECT_EQ(u.field_line,
              R"(Content-Disposition: form-data; name="avatar"; filename="avatar.png")");
    EXPECT_EQ(u.content_type, "Content-Type: image/png");
    EXPECT_EQ(u.picture.size(), c.sent) << c.pixels.width() << "x" << c.pixels.height();
    // IHDR: bit depth 8, colour type 6 (RGBA).
    ASSERT_GT(u.png.size(), 26u);
    EXPECT_EQ(u.png.substr(1, 3), "PNG");
    EXPECT_EQ(static_cast<int>(u.png[24]), 8);
    EXPECT_EQ(static_cast<int>(u.png[25]), 6);
  }
}

TEST_F(AvatarUpload, EveryFailureIsAMessageRecord) {
  const std::string picture = write_picture(dir / "a.png", {8, 8}, QImage::Format_RGB32);
  std::ofstream(dir / "notes.txt") << "not a picture";
  struct Case {
    std::optional<std::string> path;
    std::optional<ScriptedReply> reply;
    std::string error;
    std::string log_part;
  };
  // A case without a reply must fail before anything is sent. The two with a reply do reach the
  // server, and a 201 counts as a failure even though its body says ok.
  const Case cases[] = {
      {std::nullopt, {}, "No file selected", ""},
      {"", {}, "No file selected", ""},
      {(dir / "missing.png").string(),
       {},
       UNREADABLE,
       "Avatar picture refused: cannot read the picture"},
      {(dir / "notes.txt").string(),
       {},
       UNREADABLE,
       "Avatar picture refused: cannot read the picture"},
      // Its header claims 3.6 billion pixels: refused before a pixel is decoded.
      {testsupport::header_only_png(dir / "huge.png", 60000, 60000),
       {},
       TOO_LARGE,
       "Avatar picture refused: the picture is too large: 60000 x 60000"},
      // A header within the bound with no pixels behind it: the decoder fails.
      {testsupport::header_only_png(dir / "broken.png", 4000, 3000),
       {},
       UNREADABLE,
       "Avatar picture refused: cannot read the picture"},
      {picture, ScriptedReply::json(201, {{"ok", true}}), "Avatar upload failed.",
       "Upload failed: 201 {'ok': True}"},
      // The body is never logged as it came: an echoed token stays out of the log.
      {picture, ScriptedReply::text(413, "too large for token " + issued.access),
       "Avatar upload failed.", "Upload failed: 413 <not JSON>"},
  };
  for (const Case& c : cases) {
    log.clear();
    if (c.reply) server.script_once("POST", "/api/me/avatar/", *c.reply);
    const MessageRecord r = api->upload_avatar(c.path);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(r.error, c.error);
    if (!c.log_part.empty()) {
      EXPECT_TRUE(log.contains(c.log_part)) << c.log_part;
    }
    EXPECT_FALSE(log.contains(issued.access));
  }
  // Just the two scripted cases were sent; a refused picture or an absent path costs no request.
  EXPECT_EQ(server.requests_to("/api/me/avatar/").size(), 2u);

  log.clear();
  EXPECT_EQ(offline_client()->upload_avatar(picture).error, "Avatar upload failed.");
  // Status 0 marks an answer that never came from a server.
  EXPECT_TRUE(log.contains("Upload failed: 0 "));
  EXPECT_EQ(client("zh-hans")->upload_avatar(picture).message, "头像上传成功");
  EXPECT_EQ(client("zh-hans")->upload_avatar(std::nullopt).error, "请选择一个文件");
}

}  // namespace
}  // namespace backendlink::testing
