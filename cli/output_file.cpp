// The one way the kinroll tool writes a file for the user, and the one check that keeps the
// data folder's own files out of every writer's reach.
#include "cli/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include "charts/shell/startup.h"
#include "cli/command.h"
#include "cli/output.h"
#include "console/cp437.h"
#include "console/files.h"
#include "editing/store.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kOptionsRecordLength = 80;
constexpr const char* kTemporaryMark = ".kinroll-";
constexpr std::size_t kRandomPart = 6;  // mkstemp's XXXXXX
// A long name is cut in its temporary name, which must still fit the folder's limit.
constexpr std::size_t kNameKept = 100;
constexpr int kMostLinks = 40;

// --- Temporary files removed on an end signal -------------------------------------------
// The handler may only call what is safe in a signal handler: it unlinks fixed paths.

struct GuardedPath {
  std::atomic<bool> used{false};
  pid_t owner = 0;
  std::array<char, PATH_MAX> path{};
};

constexpr std::array<int, 3> kEndSignals{SIGINT, SIGTERM, SIGHUP};
std::array<GuardedPath, 16> guarded_paths;
std::array<struct sigaction, kEndSignals.size()> actions_before{};
std::atomic<bool> handlers_installed{false};

extern "C" void remove_guarded_paths(int sig) {
  const pid_t self = ::getpid();
  for (GuardedPath& guarded : guarded_paths)
    if (guarded.used.load() && guarded.owner == self) ::unlink(guarded.path.data());
  // The signal then does what it did before: as a rule it ends the program.
  for (std::size_t i = 0; i < kEndSignals.size(); ++i)
    if (kEndSignals[i] == sig) ::sigaction(sig, &actions_before[i], nullptr);
  ::raise(sig);
}

void install_handlers() {
  if (handlers_installed.exchange(true)) return;
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    ::sigaction(kEndSignals[i], nullptr, &actions_before[i]);
    // A signal the caller ignores (nohup) stays ignored.
    if (actions_before[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = remove_guarded_paths;
    sigemptyset(&action.sa_mask);
    for (const int sig : kEndSignals) sigaddset(&action.sa_mask, sig);
    ::sigaction(kEndSignals[i], &action, nullptr);
  }
}

// End signals wait while the object lives, and come after it.
class EndSignalsHeld {
 public:
  EndSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int sig : kEndSignals) sigaddset(&held, sig);
    ::sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~EndSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

 private:
  sigset_t before_{};
};

// --- Names -----------------------------------------------------------------------------

[[noreturn]] void fail(const std::string& output, int error_number) {
  throw Failure{1, output + ": " + std::strerror(error_number)};
}

std::string folder_of(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

bool all_digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The descriptor a name such as /dev/stdout or /dev/fd/3 stands for, -1 for another name.
// Such a name is the caller's own open file and is written where it stands, as a shell does.
int descriptor_named(const std::string& output) {
  if (output == "/dev/stdout") return STDOUT_FILENO;
  if (output == "/dev/stderr") return STDERR_FILENO;
  for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
    if (!output.starts_with(prefix) || output.size() == prefix.size() || output.size() > prefix.size() + 4) continue;
    if (const std::string digits = output.substr(prefix.size()); all_digits(digits)) return std::stoi(digits);
  }
  return -1;
}

// The file `output` names once its links are followed. A link is followed only when the
// user or root made it: one planted in a shared folder must not turn the output elsewhere.
std::string followed(const std::string& output) {
  std::string path = output;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    if (link.st_uid != ::geteuid() && link.st_uid != 0)
      throw Failure{1, output + ": a symbolic link that someone else made; name the file itself"};
    std::array<char, PATH_MAX> target{};
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size() - 1);
    if (length < 0) fail(output, errno);
    const fs::path next(std::string(target.data(), static_cast<std::size_t>(length)));
    path = next.is_absolute() ? next.string() : (fs::path(folder_of(path)) / next).string();
  }
  fail(output, ELOOP);
}

// The writer's process named in a temporary name of temporary_name_pattern's form, 0 when
// the name is not one.
pid_t temporary_writer(const std::string& name) {
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (name.empty() || name[0] != '.' || mark == std::string::npos) return 0;
  const std::string rest = name.substr(mark + std::strlen(kTemporaryMark));
  const std::size_t dash = rest.find('-');
  if (dash == std::string::npos || rest.size() != dash + 1 + kRandomPart) return 0;
  const std::string pid = rest.substr(0, dash);
  if (!all_digits(pid) || pid.size() > 9) return 0;
  return static_cast<pid_t>(std::stol(pid));
}

bool process_gone(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

// A temporary file whose writer has ended: its lock is free. A living writer holds it from
// the moment after its file is made.
void remove_if_unlocked(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
  ::close(fd);
}

}  // namespace

// --- The data folder's files -----------------------------------------------------------

std::vector<DataFolderFile> data_folder_files(const std::string& data_folder) {
  const std::string folder = data_folder.empty() ? "." : data_folder;
  const std::string options = console::host_path("KINROL.OPT", folder);
  std::string first;
  std::string refusal;
  if (const int fd = console::open_data_folder_file(options, O_RDONLY, refusal); fd >= 0) {
    first.resize(kOptionsRecordLength);
    const ssize_t got = ::pread(fd, first.data(), first.size(), 0);
    first.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    ::close(fd);
  }
  // Without a version mark the charts read no file names from it: the usual ones stand.
  const charts::OptionFileNames names =
      charts::option_file_names(first.find("3.") == std::string::npos ? std::string() : first);
  const auto file = [&folder](const std::string& name, const std::string& kind) {
    return DataFolderFile{console::host_path(name, folder), kind + " " + console::cp437::to_utf8(name)};
  };
  return {file("KINROL.OPT", "the options file"),
          file(names.db1, "the data base file"),
          file(names.db2, "the data base file"),
          file(names.db4, "the data base file"),
          file(names.report, "the Diskette-File"),
          // The store's own files: a lost journal or identities file would lose a change.
          file(editing::kIdentitiesFile, "the identities file"),
          file(editing::kLogFile, "the change log"),
          file(editing::kJournalFile, "the journal"),
          file(editing::kLockFile, "the lock file")};
}

void refuse_data_folder_file(const std::string& output, const std::string& data_folder) {
  if (output.empty() || output == "-") return;
  for (const DataFolderFile& file : data_folder_files(data_folder))
    if (console::same_file(output, file.path))
      throw Failure{2, output + ": refusing to write over " + file.said + " (" + file.path + ")"};
}

// --- Temporary names -------------------------------------------------------------------

std::string temporary_name_pattern(const std::string& target) {
  std::string name = fs::path(target).filename().string();
  if (name.size() > kNameKept) name.resize(kNameKept);
  const fs::path pattern =
      fs::path(folder_of(target)) / ("." + name + kTemporaryMark + std::to_string(::getpid()) + "-XXXXXX");
  return pattern.string();
}

void sweep_dead_temporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> dead;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (const pid_t writer = temporary_writer(name); writer > 0 && process_gone(writer))
      dead.push_back((fs::path(folder) / name).string());
  }
  ::closedir(dir);
  for (const std::string& path : dead) remove_if_unlocked(path);
}

RemovedOnEndSignal::RemovedOnEndSignal(const std::string& path) {
  const std::string absolute = fs::absolute(path).string();
  if (absolute.size() >= PATH_MAX) return;
  install_handlers();
  for (std::size_t i = 0; i < guarded_paths.size(); ++i) {
    GuardedPath& guarded = guarded_paths[i];
    if (guarded.used.load()) continue;
    guarded.owner = ::getpid();
    std::memcpy(guarded.path.data(), absolute.c_str(), absolute.size() + 1);
    guarded.used.store(true);
    slot_ = static_cast<int>(i);
    return;
  }
}

RemovedOnEndSignal::~RemovedOnEndSignal() {
  if (slot_ >= 0) guarded_paths[static_cast<std::size_t>(slot_)].used.store(false);
}

// --- The output ------------------------------------------------------------------------

OutputFile::OutputFile(const std::string& output) : output_(output) {
  if (output.empty()) throw Failure{2, "name the output file"};
  if (const int fd = descriptor_named(output); fd >= 0) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) fail(output, errno);
    fd_ = fd;
    borrowed_ = true;
    return;
  }
  target_ = followed(output);
  struct stat info {};
  const bool exists = ::lstat(target_.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) fail(output, errno);
  if (exists && S_ISDIR(info.st_mode)) fail(output, EISDIR);
  if (exists && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
    // A device or a FIFO is the reader itself: it is written into, never replaced.
    do {
      fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) fail(output, errno);
    struct stat opened {};
    if (::fstat(fd_, &opened) != 0 || !(S_ISCHR(opened.st_mode) || S_ISFIFO(opened.st_mode))) {
      ::close(fd_);
      fd_ = -1;
      throw Failure{1, output + ": changed while it was opened; nothing was written"};
    }
    return;
  }
  if (exists && !S_ISREG(info.st_mode)) throw Failure{1, output + ": not a regular file, a character device or a FIFO"};

  const std::string folder = folder_of(target_);
  sweep_dead_temporaries(folder);
  std::string temporary = temporary_name_pattern(target_);
  {
    // An end signal between the making of the file and its guard would leave it behind.
    const EndSignalsHeld held;
    fd_ = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd_ < 0) fail(output, errno);
    temporary_ = temporary;
    removed_on_end_ = std::make_unique<RemovedOnEndSignal>(temporary_);
  }
  // The lock tells a later sweep that this writer is still at work.
  ::flock(fd_, LOCK_EX);
  // mkstemp makes the file for its owner alone: a replaced file keeps its permissions, a new
  // one gets those the umask leaves.
  mode_t mode = info.st_mode & 07777;
  if (!exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd_, mode);
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() noexcept {
  if (fd_ >= 0 && !borrowed_) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  removed_on_end_.reset();
}

void OutputFile::write(std::string_view bytes) {
  if (fd_ < 0) throw Failure{1, output_ + ": written after its end"};
  write_all(fd_, bytes, output_);
}

void OutputFile::commit() {
  if (fd_ < 0) throw Failure{1, output_ + ": written after its end"};
  if (temporary_.empty()) {
    const int fd = std::exchange(fd_, -1);
    if (!borrowed_ && ::close(fd) != 0) fail(output_, errno);
    return;
  }
  if (::fsync(fd_) != 0) fail(output_, errno);
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) fail(output_, errno);
  {
    // Once renamed, the temporary name is the user's file: no signal may remove it then.
    const EndSignalsHeld held;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(output_, errno);
    temporary_.clear();
    removed_on_end_.reset();
  }
  // The rename itself reaches the disk with its folder.
  if (const int dir = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void write_output_file(const std::string& output, std::string_view bytes) {
  OutputFile out(output);
  out.write(bytes);
  out.commit();
}

}  // namespace cli
