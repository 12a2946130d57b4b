/*
 * Reads a zip archive of pictures into memory with libzip and hands the encoded pictures back in
 * name order. read_frame_archive() checks the entry count, then each picture's declared size
 * before allocating for it, and sorts at the end. A failure on the way returns through failed(),
 * so frames already read are dropped. An archive without pictures gives neither frames nor an
 * error.
 */
#include <widgetry/frame_archive.h>

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace widgetry {

namespace {

// Far beyond any animation of the program; an archive past them is damaged or hostile.
constexpr zip_int64_t MAX_ENTRIES = 2000;
constexpr zip_uint64_t MAX_FRAME_BYTES = 32u << 20;
constexpr zip_uint64_t MAX_TOTAL_BYTES = 256u << 20;

bool is_picture_name(const QString& name) {
  static const QStringList exts = {QStringLiteral("png"),  QStringLiteral("jpg"),
                                   QStringLiteral("jpeg"), QStringLiteral("gif"),
                                   QStringLiteral("bmp"),  QStringLiteral("webp")};
  return !name.endsWith(QLatin1Char('/')) && exts.contains(QFileInfo(name).suffix().toLower());
}

// Discarding closes the archive without writing anything back, which suits one opened read-only.
struct ArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

FrameArchive failed(const QString& why) {
  FrameArchive out;
  out.error = why;
  return out;
}

}  // namespace

bool is_frame_archive(const QString& source) {
  return source.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
}

FrameArchive read_frame_archive(const QString& file) {
  int code = 0;
  std::unique_ptr<zip_t, ArchiveCloser> archive(
      zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &code));
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString why = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return failed(why);
  }
  const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
  if (entries < 0 || entries > MAX_ENTRIES) return failed(QStringLiteral("too many entries"));
  std::vector<std::pair<QString, QByteArray>> named;
  zip_uint64_t total = 0;
  for (zip_int64_t i = 0; i < entries; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip flags the fields it has filled in; name and size are both used below, so both must be
    // present.
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE)) {
      return failed(QStringLiteral("unreadable entry %1").arg(i));
    }
    const QString name = QString::fromUtf8(stat.name);
    if (!is_picture_name(name)) continue;
    // The single size is tested first, so the sum stays within 256 + 32 MiB and cannot wrap
    // around.
    if (stat.size > MAX_FRAME_BYTES || total + stat.size > MAX_TOTAL_BYTES)
      return failed(QStringLiteral("entry too large: %1").arg(name));
    total += stat.size;
    QByteArray data(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    // Closed at the end of each pass, and so before the archive it belongs to.
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), index, 0));
    if (!entry ||
        zip_fread(entry.get(), data.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) {
      return failed(QStringLiteral("cannot read entry %1").arg(name));
    }
    named.emplace_back(name, std::move(data));
  }
  // Names compare character by character, so "10.png" comes before "2.png"; numbered frames need
  // leading zeros to play in order.
  std::sort(named.begin(), named.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  FrameArchive out;
  out.frames.reserve(named.size());
  for (auto& [name, data] : named) out.frames.push_back(std::move(data));
  return out;
}

}  // namespace widgetry
