// The log file's sink: the file is opened once, without following a symbolic link, so a link
// planted at the log's path cannot make the program append to (or change the mode of) a file
// elsewhere; it is created readable by its owner only.
#pragma once

#include <spdlog/sinks/sink.h>

#include <filesystem>
#include <memory>

namespace tarnwick_storage {

// Throws StorageError when the file cannot be opened as a regular file of its own.
std::shared_ptr<spdlog::sinks::sink> open_log_file_sink(const std::filesystem::path& path);

}  // namespace tarnwick_storage
