/*
 * Packs named byte arrays into a zip archive held in memory, and image frames into such an archive
 * as PNG files. libzip writes into a growable buffer source when the archive is closed, and that
 * source is then reopened to copy the bytes out. Most of the care goes into ownership: who frees
 * the buffer, the entries and the archive on each way out.
 */
#include <assets/generator/zip_archive.h>

#include <assets/generator/asset_writer.h>

#include <zip.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace assetgen {
namespace {

// 2024-01-01 00:00 UTC: any fixed time keeps the archives reproducible.
constexpr time_t FIXED_MTIME = 1704067200;

[[noreturn]] void fail(const std::string& what, zip_error_t* error) {
  // The text belongs to the error object, so it is copied before that object is released.
  const std::string message =
      "cannot build a zip archive (" + what + "): " + zip_error_strerror(error);
  zip_error_fini(error);
  throw std::runtime_error(message);
}

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

}  // namespace

QByteArray zip_archive(const std::vector<std::pair<std::string, QByteArray>>& files) {
  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) fail("buffer", &error);
  // Truncating makes libzip start a new archive instead of parsing the empty buffer as an existing
  // one. If opening fails, the buffer still belongs to the unique_ptr.
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) fail("open", &error);
  // The archive would free the buffer on close; keep it to read the bytes back.
  zip_source_keep(buffer.get());
  for (const auto& [name, data] : files) {
    // The last argument of 0 means that libzip neither copies nor frees the data, so the files
    // must stay alive and unchanged until zip_close has read them.
    zip_source_t* entry =
        zip_source_buffer(archive, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
    // A successful add hands the entry to the archive; after a failed one it must be freed here. A
    // name that occurs twice also fails, as overwriting isn't requested.
    const zip_int64_t index =
        entry == nullptr ? -1 : zip_file_add(archive, name.c_str(), entry, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      if (entry != nullptr) zip_source_free(entry);
      // The error code is taken over before zip_discard destroys the archive that holds it.
      zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), 0);
      zip_discard(archive);
      fail(name, &error);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, at, ZIP_CM_STORE, 0) < 0 ||
        zip_file_set_mtime(archive, at, FIXED_MTIME, 0) < 0) {
      zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), 0);
      zip_discard(archive);
      fail(name, &error);
    }
  }
  if (zip_close(archive) < 0) {
    zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), 0);
    // A failed close leaves the archive open, so it still has to be discarded.
    zip_discard(archive);
    fail("close", &error);
  }
  zip_stat_t stat;
  if (zip_source_open(buffer.get()) < 0 || zip_source_stat(buffer.get(), &stat) < 0) {
    fail("read back", zip_source_error(buffer.get()));
  }
  QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
  const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), stat.size);
  zip_source_close(buffer.get());
  if (read != static_cast<zip_int64_t>(stat.size))
    fail("read back", zip_source_error(buffer.get()));
  zip_error_fini(&error);
  return bytes;
}

QByteArray frame_archive(const std::vector<QImage>& frames) {
  std::vector<std::pair<std::string, QByteArray>> files;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    char name[32];
    // Two digits keep name order equal to frame order for up to 100 frames, 00 to 99.
    std::snprintf(name, sizeof name, "frame_%02zu.png", i);
    files.emplace_back(name, png_bytes(frames[i]));
  }
  return zip_archive(files);
}

}  // namespace assetgen
