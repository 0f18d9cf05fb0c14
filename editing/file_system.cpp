// The POSIX file operations of the store, and their fault-injecting stand-in for the tests.
#include "editing/file_system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "console/files.h"

namespace editing {
namespace {

std::string reason(const Path& file, int error_number) {
  return file.filename().string() + ": " + std::strerror(error_number);
}

// A file of the data folder refused as the charts and every other reader refuse it.
std::string refused(const Path& file, const std::string& refusal) {
  return file.filename().string() + " (" + file.string() + "): " + refusal;
}

// Writes all of `bytes`, going on after a short write or an interrupted one.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes `bytes` into the open `fd` and closes it.
std::string written_and_closed(const Path& file, int fd, std::string_view bytes) {
  const bool written = write_all(fd, bytes);
  const int saved = errno;
  const bool closed = ::close(fd) == 0;
  if (!written) return reason(file, saved == 0 ? EIO : saved);
  if (!closed) return reason(file, errno);
  return "";
}

std::string write_opened(const Path& file, int flags, std::string_view bytes) {
  const int fd = ::open(file.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return reason(file, errno);
  return written_and_closed(file, fd, bytes);
}

class PosixFileSystem : public FileSystem {
 public:
  std::string read(const Path& file, std::string& bytes, bool& missing) override {
    missing = false;
    bytes.clear();
    // A data folder from someone else may link its files to the user's own: such a file is
    // neither read into the data base nor kept in its history.
    std::string refusal;
    const int fd = console::open_data_folder_file(file.string(), O_RDONLY, refusal);
    if (fd < 0) {
      if (!refusal.empty()) return refused(file, refusal);
      missing = errno == ENOENT;
      return missing ? "" : reason(file, errno);
    }
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int error_number = errno;
        ::close(fd);
        return reason(file, error_number);
      }
      if (n == 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return "";
  }
  std::string create_new(const Path& file, std::string_view bytes) override {
    return write_opened(file, O_WRONLY | O_CREAT | O_EXCL, bytes);
  }
  std::string append(const Path& file, std::string_view bytes) override {
    // Appended only as a regular file of the folder, never through a link out of it.
    std::string refusal;
    const int fd = console::open_data_folder_file(file.string(), O_WRONLY | O_CREAT | O_APPEND, refusal);
    if (fd < 0) return refusal.empty() ? reason(file, errno) : refused(file, refusal);
    return written_and_closed(file, fd, bytes);
  }
  std::string sync(const Path& file_or_folder) override {
    const int fd = ::open(file_or_folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return reason(file_or_folder, errno);
    const bool synced = ::fsync(fd) == 0;
    const int error_number = errno;
    ::close(fd);
    return synced ? "" : reason(file_or_folder, error_number);
  }
  std::string rename(const Path& from, const Path& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? "" : reason(to, errno);
  }
  std::string remove(const Path& file) override {
    return ::unlink(file.c_str()) == 0 || errno == ENOENT ? "" : reason(file, errno);
  }
  std::string make_folder(const Path& folder) override {
    return ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST ? "" : reason(folder, errno);
  }
  std::vector<std::string> list(const Path& folder) override {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
      names.push_back(it->path().filename().string());
    return names;
  }
};

}  // namespace

FileSystem& posix_file_system() {
  static PosixFileSystem real;
  return real;
}

FaultyFileSystem::FaultyFileSystem(int fault_at, Fault fault, int error_number)
    : fault_at_(fault_at), fault_(fault), error_number_(error_number) {}

bool FaultyFileSystem::fault_here() {
  if (faulted_ && fault_ == Fault::stop) throw SimulatedCrash{};
  ++counted_;
  if (counted_ != fault_at_) return false;
  faulted_ = true;
  return true;
}

std::string FaultyFileSystem::failure(const Path& file) const {
  if (fault_ == Fault::stop) throw SimulatedCrash{};
  return reason(file, error_number_);
}

std::string FaultyFileSystem::read(const Path& file, std::string& bytes, bool& missing) {
  if (faulted_ && fault_ == Fault::stop) throw SimulatedCrash{};
  return posix_file_system().read(file, bytes, missing);
}

std::string FaultyFileSystem::create_new(const Path& file, std::string_view bytes) {
  if (!fault_here()) return posix_file_system().create_new(file, bytes);
  // A torn write: the first half reached the disk.
  const std::string half = posix_file_system().create_new(file, bytes.substr(0, bytes.size() / 2));
  if (!half.empty()) return half;
  return failure(file);
}

std::string FaultyFileSystem::append(const Path& file, std::string_view bytes) {
  if (!fault_here()) return posix_file_system().append(file, bytes);
  const std::string half = posix_file_system().append(file, bytes.substr(0, bytes.size() / 2));
  if (!half.empty()) return half;
  return failure(file);
}

std::string FaultyFileSystem::sync(const Path& file_or_folder) {
  // A stop stands for the process dying, not the machine: what was written is in the page
  // cache either way, so the sync need only be there to be counted (and is quick).
  std::error_code error;
  if (!fault_here()) return std::filesystem::exists(file_or_folder, error) ? "" : reason(file_or_folder, ENOENT);
  return failure(file_or_folder);
}

std::string FaultyFileSystem::rename(const Path& from, const Path& to) {
  if (!fault_here()) return posix_file_system().rename(from, to);
  return failure(to);
}

std::string FaultyFileSystem::remove(const Path& file) {
  if (faulted_ && fault_ == Fault::stop) throw SimulatedCrash{};
  return posix_file_system().remove(file);
}

std::string FaultyFileSystem::make_folder(const Path& folder) {
  if (faulted_ && fault_ == Fault::stop) throw SimulatedCrash{};
  return posix_file_system().make_folder(folder);
}

std::vector<std::string> FaultyFileSystem::list(const Path& folder) {
  if (faulted_ && fault_ == Fault::stop) throw SimulatedCrash{};
  return posix_file_system().list(folder);
}

}  // namespace editing
