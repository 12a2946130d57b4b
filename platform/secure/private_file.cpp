#include <platform/secure/private_file.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace {

std::string failure(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::filesystem::path folder_of(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

void sync_folder(const std::filesystem::path& folder) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// A flushed temporary file with mode 0600 beside `path`; its name is returned.
std::string write_temporary(const std::filesystem::path& path, std::string_view content) {
  std::string tmp = (folder_of(path) / ("." + path.filename().string() + ".XXXXXX")).string();
  Fd fd(::mkstemp(tmp.data()));
  if (fd.get() < 0) throw PrivateFileError(failure("cannot create a temporary file for", path));
  std::string error;
  if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) error = failure("cannot protect", tmp);
  const char* data = content.data();
  std::size_t left = content.size();
  while (error.empty() && left > 0) {
    const ssize_t n = ::write(fd.get(), data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = failure("cannot write", tmp);
      break;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (error.empty() && ::fsync(fd.get()) != 0) error = failure("cannot flush", tmp);
  if (::close(fd.release()) != 0 && error.empty()) error = failure("cannot close", tmp);
  if (!error.empty()) {
    ::unlink(tmp.c_str());
    throw PrivateFileError(error);
  }
  return tmp;
}

}  // namespace

void write_private_file(const std::filesystem::path& path, std::string_view content) {
  const std::string tmp = write_temporary(path, content);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string error = failure("cannot replace", path);
    ::unlink(tmp.c_str());
    throw PrivateFileError(error);
  }
  sync_folder(folder_of(path));
}

bool create_private_file(const std::filesystem::path& path, std::string_view content) {
  const std::string tmp = write_temporary(path, content);
  // link() fails when the name exists, so of two processes creating the file only one wins.
  const int linked = ::link(tmp.c_str(), path.c_str());
  const int link_errno = errno;
  ::unlink(tmp.c_str());
  if (linked == 0) {
    sync_folder(folder_of(path));
    return true;
  }
  if (link_errno == EEXIST) return false;
  errno = link_errno;
  throw PrivateFileError(failure("cannot create", path));
}

std::optional<std::string> read_file_bytes(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (ec) throw PrivateFileError("cannot inspect " + path.string() + ": " + ec.message());
    return std::nullopt;
  }
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throw PrivateFileError(failure("cannot open", path));
  std::string content;
  char buf[4096];
  while (true) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw PrivateFileError(failure("cannot read", path));
    if (n == 0) break;
    content.append(buf, static_cast<std::size_t>(n));
  }
  return content;
}

}  // namespace platform
