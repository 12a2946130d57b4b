/*
 * Opens a log file for appending and returns a sink that writes each formatted line straight to
 * the descriptor. The checks run on the opened descriptor, not on the path, so the file checked is
 * the file written. A failed check closes the descriptor and throws StorageError; on success the
 * sink owns it and closes it when destroyed.
 */
#include <packages/tarnwick_storage/atomic_file.h>
#include <packages/tarnwick_storage/log_file_sink.h>

#include <spdlog/sinks/base_sink.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

namespace tarnwick_storage {

namespace {

class FdFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit FdFileSink(int fd) : fd_(fd) {}
  ~FdFileSink() override { ::close(fd_); }
  // A copy would close the same descriptor a second time.
  FdFileSink(const FdFileSink&) = delete;
  FdFileSink& operator=(const FdFileSink&) = delete;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
    std::size_t at = 0;
    // One write may take part of the line, so the loop goes on from there, and a call interrupted
    // by a signal is tried again.
    while (at < line.size()) {
      const ssize_t n = ::write(fd_, line.data() + at, line.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // a full disk loses the line, not the program
      at += static_cast<std::size_t>(n);
    }
  }
  void flush_() override {}

 private:
  const int fd_;
};

// Reads errno, so it must be called right after the call that failed.
std::string failure(const char* what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

std::shared_ptr<spdlog::sinks::sink> open_log_file_sink(const std::filesystem::path& path) {
  // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps the open
  // from waiting on a pipe without a reader.
  const int fd = ::open(
      path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
      S_IRUSR | S_IWUSR);
  if (fd < 0) {
    if (errno == ELOOP) throw StorageError(path.string() + " is a symbolic link");
    throw StorageError(failure("cannot open", path));
  }
  // The first failing step ends the chain. fchmod is needed because the mode given to open applies
  // just to a file it creates. F_SETFL replaces the status flags, so O_APPEND is named again while
  // O_NONBLOCK goes.
  struct stat st {};
  std::string problem;
  if (::fstat(fd, &st) != 0) {
    problem = failure("cannot stat", path);
  } else if (!S_ISREG(st.st_mode)) {
    problem = path.string() + " is not a regular file";
  } else if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
    problem = failure("cannot protect", path);
  } else if (::fcntl(fd, F_SETFL, O_APPEND) != 0) {  // blocking writes from here on
    problem = failure("cannot set up", path);
  }
  if (!problem.empty()) {
    ::close(fd);
    throw StorageError(problem);
  }
  return std::make_shared<FdFileSink>(fd);
}

}  // namespace tarnwick_storage
