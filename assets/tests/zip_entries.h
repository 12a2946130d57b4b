// Reads every entry of a zip archive held in memory, for the checks of the frame animations.
#pragma once

#include <QByteArray>

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace assettest {

// The entries in archive order; empty when the bytes are no archive or an entry cannot be read.
inline std::vector<std::pair<std::string, QByteArray>> zip_entries(
    const QByteArray& archive_bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(
      archive_bytes.constData(), static_cast<zip_uint64_t>(archive_bytes.size()), 0, &error);
  zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
  std::vector<std::pair<std::string, QByteArray>> entries;
  if (archive == nullptr) {
    if (source != nullptr) zip_source_free(source);
    zip_error_fini(&error);
    return entries;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_file_t* file = nullptr;
    QByteArray data;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0) {
      data.resize(static_cast<qsizetype>(stat.size));
      file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    }
    const bool read = file != nullptr && zip_fread(file, data.data(), stat.size) ==
                                             static_cast<zip_int64_t>(stat.size);
    if (file != nullptr) zip_fclose(file);
    if (!read) {
      entries.clear();
      break;
    }
    entries.emplace_back(stat.name, data);
  }
  zip_close(archive);
  zip_error_fini(&error);
  return entries;
}

}  // namespace assettest
