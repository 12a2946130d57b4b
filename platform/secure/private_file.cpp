/*
 * Writers first build the complete file under a hidden temporary name in the target's folder and
 * only then give it the real name: write_private_file renames over the target, while
 * create_private_file hard-links so that an existing file wins. The same folder matters, since
 * neither step works across file systems. Temporary names carry the writer's process id, which
 * remove_interrupted_writes uses to tell abandoned files from writes in progress. Failures become
 * PrivateFileError with text taken from errno, so the message has to be built before another
 * system call can change it.
 */
#include <platform/secure/private_file.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// Reads errno, so call it straight after the failing call, before any cleanup.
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
  // Gives up ownership, so that the caller can close the descriptor itself and check the result
  // without a second close in the destructor.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::filesystem::path folder_of(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Flushes the directory entry, so that a rename or link survives a power loss. This is best
// effort: the file is already in place, and a failure is not reported.
void sync_folder(const std::filesystem::path& folder) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// A temporary file of `path` is named ".<name>.<process id>.<six letters or digits>", so that the
// leftovers of a process that is gone can be told from a write still under way in another.
std::string temporary_prefix(const std::filesystem::path& path) {
  return "." + path.filename().string() + ".";
}
constexpr std::size_t TEMPORARY_SUFFIX = 6;

// Empty text gives false, unlike std::all_of, so a name with an empty process id does not match.
template <class Predicate>
bool all_of(std::string_view text, Predicate is_class) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
    return is_class(static_cast<unsigned char>(c)) != 0;
  });
}

int is_alnum(unsigned char c) { return std::isalnum(c); }
int is_digit(unsigned char c) { return std::isdigit(c); }

// True for the name of a temporary file of `path` whose writer is no longer running. Names
// without a process id come from older versions of the program.
bool is_left_over(const std::string& name, const std::string& prefix) {
  // For the target "a.bin" the prefix is ".a.bin.". The name ".a.bin.4711.aB3xYz" leaves
  // "4711.aB3xYz", 11 characters: the last 6 are the random part, the first 11 - 6 - 1 = 4 are the
  // process id, and a dot must stand between them.
  if (name.size() < prefix.size() + TEMPORARY_SUFFIX || name.rfind(prefix, 0) != 0) return false;
  const std::string_view rest = std::string_view(name).substr(prefix.size());
  const std::string_view random = rest.substr(rest.size() - TEMPORARY_SUFFIX);
  if (!all_of(random, is_alnum)) return false;
  if (rest.size() == TEMPORARY_SUFFIX) return true;
  const std::string_view pid_text = rest.substr(0, rest.size() - TEMPORARY_SUFFIX - 1);
  // Nine digits at most keep the number within a 32-bit pid_t and keep std::stol from throwing.
  if (rest[pid_text.size()] != '.' || !all_of(pid_text, is_digit) || pid_text.size() > 9) {
    return false;
  }
  const auto pid = static_cast<pid_t>(std::stol(std::string(pid_text)));
  if (pid == ::getpid()) return false;
  // Signal 0 sends nothing and only tests whether the process exists. Only ESRCH means it is gone;
  // EPERM means it runs under another user, so its file is kept.
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// A flushed temporary file with mode 0600 beside `path`; its name is returned.
std::string write_temporary(const std::filesystem::path& path, std::string_view content) {
  std::string tmp =
      (folder_of(path) / (temporary_prefix(path) + std::to_string(::getpid()) + ".XXXXXX"))
          .string();
  // mkstemp replaces the six X characters inside `tmp` itself, so from here on the string holds
  // the real name.
  Fd fd(::mkstemp(tmp.data()));
  if (fd.get() < 0) throw PrivateFileError(failure("cannot create a temporary file for", path));
  std::string error;
  if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) error = failure("cannot protect", tmp);
  const char* data = content.data();
  std::size_t left = content.size();
  while (error.empty() && left > 0) {
    // A write may take fewer bytes than asked, so the loop moves on by what was written and
    // repeats a call that a signal interrupted.
    const ssize_t n = ::write(fd.get(), data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = failure("cannot write", tmp);
      break;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  // The content must reach the disk before the file gets its real name; otherwise a crash could
  // leave the new name on an incomplete file.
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
    // The message is built before the unlink, which may overwrite errno.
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
  // Kept because the unlink may change errno; it is put back below for failure() to read.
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

std::optional<std::string> read_file_bytes(const std::filesystem::path& path,
                                           std::size_t max_bytes) {
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    // A path that runs through something other than a folder counts as missing too.
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw PrivateFileError(failure("cannot open", path));
  }
  struct stat st {};
  // Asks about the open descriptor, not the path, so the file checked is the very one read below.
  if (::fstat(fd.get(), &st) != 0) throw PrivateFileError(failure("cannot stat", path));
  if (!S_ISREG(st.st_mode)) throw PrivateFileError(path.string() + " is not a regular file");
  const auto too_large = [&] {
    return PrivateFileError(path.string() + " holds more than " + std::to_string(max_bytes) +
                            " bytes");
  };
  // Refuses an oversized file before reading any of it. In the loop `content` never exceeds
  // `max_bytes`, so the subtraction there cannot wrap.
  if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) throw too_large();
  std::string content;
  char buf[4096];
  while (true) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw PrivateFileError(failure("cannot read", path));
    if (n == 0) break;
    // The file may grow while it is read.
    if (static_cast<std::size_t>(n) > max_bytes - content.size()) throw too_large();
    content.append(buf, static_cast<std::size_t>(n));
  }
  return content;
}

std::size_t remove_interrupted_writes(const std::filesystem::path& path) {
  const std::string prefix = temporary_prefix(path);
  std::size_t removed = 0;
  std::error_code ec;
  // If the folder cannot be opened, the iterator is already at its end and the answer is 0.
  for (const auto& entry : std::filesystem::directory_iterator(folder_of(path), ec)) {
    if (!is_left_over(entry.path().filename().string(), prefix)) continue;
    std::error_code entry_ec;
    if (!entry.is_regular_file(entry_ec)) continue;
    if (std::filesystem::remove(entry.path(), entry_ec)) ++removed;
  }
  return removed;
}

void protect_private_file(const std::filesystem::path& path) {
  // Without O_TRUNC the existing content is kept. The mode given here applies only to a newly
  // created file, so fchmod below sets it on an existing one.
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
               S_IRUSR | S_IWUSR));
  if (fd.get() < 0) throw PrivateFileError(failure("cannot open", path));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throw PrivateFileError(failure("cannot stat", path));
  if (!S_ISREG(st.st_mode)) throw PrivateFileError(path.string() + " is not a regular file");
  if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0)
    throw PrivateFileError(failure("cannot protect", path));
}

void create_private_folder(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec || !std::filesystem::is_directory(path, ec)) {
    throw PrivateFileError("cannot create the folder " + path.string());
  }
  // Replaces the mode of the last folder only; parents created on the way keep their default mode.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  if (ec)
    throw PrivateFileError("cannot protect the folder " + path.string() + ": " + ec.message());
}

}  // namespace platform
