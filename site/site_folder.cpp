// The temporary folder of a site and its rename into place.
#include "site/site_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <system_error>

#include "console/console.h"
#include "site/page.h"

namespace site {
namespace {

namespace fs = std::filesystem;

constexpr int kEndSignals[3] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t ended_by = 0;

void note_end_signal(int signal) { ended_by = signal; }

[[noreturn]] void fail(int status, const std::string& message) { throw console::ProgramEnd{status, message, ""}; }

[[noreturn]] void fail_path(const fs::path& path, int error_number) {
  fail(1, path.string() + ": " + std::strerror(error_number));
}

// The path with every folder that exists resolved, for comparing where two paths lie.
fs::path resolved(const fs::path& path) {
  std::error_code error;
  fs::path out = fs::weakly_canonical(fs::absolute(path), error);
  return error ? fs::absolute(path).lexically_normal() : out;
}

bool inside(const fs::path& inner, const fs::path& outer) {
  const auto [end, unused] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  (void)unused;
  return end == outer.end();
}

// Makes a fresh folder beside `target`, named after it, with the permissions a folder made
// by mkdir would have, so that a web server can read the site.
fs::path fresh_folder_beside(const fs::path& target, const char* purpose) {
  fs::path parent = target.parent_path();
  if (parent.empty()) parent = ".";
  std::string pattern = (parent / ("." + target.filename().string() + "." + purpose + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) fail_path(parent, errno);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(pattern.c_str(), static_cast<mode_t>(0777 & ~mask));
  return pattern;
}

// The folder opened and locked for as long as this process (or a writer it started) lives;
// -1 when it cannot be opened, or when `wait` is false and another run holds it.
int lock_folder(const fs::path& folder, bool wait) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// What the site in `folder` wrote: its list, or for a site from before the list the names a
// site has always had.
std::set<std::string> written_by_site(const fs::path& folder) {
  std::set<std::string> written;
  std::ifstream list(folder / kManifest, std::ios::binary);
  if (list) {
    for (std::string line; std::getline(list, line);)
      if (!line.empty()) written.insert(line);
    written.insert(kManifest);
    return written;
  }
  for (const char* name : {"index.html", "style.css", "search.js", "search-index.js", "persons/", "charts/"}) written.insert(name);
  std::error_code error;
  for (const char* sub : {"persons", "charts"})
    for (fs::directory_iterator it(folder / sub, error), end; !error && it != end; it.increment(error))
      if (it->path().extension() == ".html") written.insert(std::string(sub) + "/" + it->path().filename().string());
  return written;
}

// The entries of `folder` the site did not write: those of its top and of the folders it
// wrote, each named once by the highest folder that is wholly the user's.
std::vector<std::string> not_written_by_site(const fs::path& folder, const std::set<std::string>& written) {
  std::vector<std::string> others;
  std::vector<std::string> folders = {""};
  std::error_code error;
  while (!folders.empty()) {
    const std::string prefix = folders.back();
    folders.pop_back();
    for (fs::directory_iterator it(folder / prefix, error), end; !error && it != end; it.increment(error)) {
      const std::string name = prefix + it->path().filename().string();
      const bool is_folder = it->symlink_status().type() == fs::file_type::directory;
      if (is_folder && written.count(name + "/")) folders.push_back(name + "/");
      else if (!written.count(name)) others.push_back(name);
    }
  }
  std::sort(others.begin(), others.end());
  return others;
}

// Moves `names` from one folder to the other, making the folders they stand in; the names
// moved so far are given back on failure.
bool move_entries(const fs::path& from, const fs::path& to, const std::vector<std::string>& names, std::string* failed) {
  std::error_code error;
  for (const std::string& name : names) {
    fs::create_directories((to / name).parent_path(), error);
    if (std::rename((from / name).c_str(), (to / name).c_str()) != 0) {
      if (failed) *failed = (from / name).string() + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// Removes `path` and everything in it, as far as it can, taking each entry's kind from its
// folder instead of asking every file for it: an old site is thousands of files. A link is
// removed, never followed.
void remove_tree(int at, const char* path) {
  const int fd = ::openat(at, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    ::unlinkat(at, path, 0);
    return;
  }
  DIR* folder = ::fdopendir(fd);
  if (folder == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(folder)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    bool is_folder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat status {};
      is_folder = ::fstatat(fd, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
    }
    if (is_folder) remove_tree(fd, name);
    else ::unlinkat(fd, name, 0);
  }
  ::closedir(folder);
  ::unlinkat(at, path, AT_REMOVEDIR);
}

void remove_tree(const fs::path& path) { remove_tree(AT_FDCWD, path.c_str()); }

// The temporary folders of runs for `target`: ".NAME.kinroll-new-XXXXXX", "...-old-XXXXXX".
std::vector<fs::path> run_folders(const fs::path& target, const char* purpose) {
  std::vector<fs::path> found;
  const std::string prefix = "." + target.filename().string() + "." + purpose + "-";
  fs::path parent = target.parent_path();
  if (parent.empty()) parent = ".";
  std::error_code error;
  for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0 && it->symlink_status().type() == fs::file_type::directory)
      found.push_back(it->path());
  }
  return found;
}

}  // namespace

void sweep_ended_runs(const fs::path& target) {
  std::error_code error;
  // An old site set aside by a run that ended before the new one took its place.
  for (const fs::path& old : run_folders(target, "kinroll-old")) {
    const int lock = lock_folder(old, false);
    if (lock < 0) continue;
    if (!fs::exists(fs::symlink_status(target, error))) std::rename(old.c_str(), target.c_str());
    else remove_tree(old);
    ::close(lock);
  }
  // A new site, or an old one swapped out: what its list does not name is the user's.
  for (const fs::path& fresh : run_folders(target, "kinroll-new")) {
    const int lock = lock_folder(fresh, false);
    if (lock < 0) continue;
    if (fs::exists(fresh / kManifest) && fs::is_directory(target, error))
      move_entries(fresh, target, not_written_by_site(fresh, written_by_site(fresh)), nullptr);
    remove_tree(fresh);
    ::close(lock);
  }
}

bool is_kinroll_site(const fs::path& folder) {
  if (fs::is_regular_file(folder / kManifest)) return true;
  std::ifstream index(folder / "index.html", std::ios::binary);
  if (!index) return false;
  std::string head(2048, '\0');
  index.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(index.gcount()));
  return head.find(std::string("<meta name=\"generator\" content=\"") + kGenerator + "\">") != std::string::npos;
}

SiteFolder::SiteFolder(const fs::path& target, bool force, const std::vector<fs::path>& protected_folders) {
  // Before anything is made of it: an empty path has no absolute form.
  if (target.empty()) fail(2, "--output: the site folder must be named");
  target_ = fs::absolute(target).lexically_normal();
  if (target_.filename().empty()) target_ = target_.parent_path();
  const fs::path where = resolved(target_);
  for (const fs::path& folder : protected_folders) {
    const fs::path data = resolved(folder);
    if (inside(where, data) || inside(data, where))
      fail(2, target.string() + ": the site must be written outside the data base folder " + folder.string());
  }
  sweep_ended_runs(target_);
  std::error_code error;
  const fs::file_status status = fs::symlink_status(target_, error);
  bool replacing = false;
  if (fs::exists(status)) {
    if (!force) fail(1, target.string() + ": exists; --force replaces it");
    if (!fs::is_directory(status)) fail(1, target.string() + ": is not a folder; it is left as it is");
    replacing = !fs::is_empty(target_, error);
    if (replacing && !is_kinroll_site(target_))
      fail(1, target.string() + ": holds something else than a site kinroll made; it is left as it is");
  }
  ended_by = 0;
  // Without SA_RESTART, so that a wait for the page writers returns to look at the signal.
  struct sigaction noting {};
  noting.sa_handler = note_end_signal;
  sigemptyset(&noting.sa_mask);
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) ::sigaction(kEndSignals[i], &noting, &before_[i]);
  try {
    temporary_ = fresh_folder_beside(target_, "kinroll-new");
    lock_ = lock_folder(temporary_, true);
    struct stat made {};
    if (replacing && lock_ >= 0 && ::fstat(lock_, &made) == 0) {
      old_ = ::open(target_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
      // A file made in the new folder takes its owner and group, and the mode umask leaves.
      new_owner_ = made.st_uid;
      new_group_ = made.st_gid;
      const mode_t mask = ::umask(0);
      ::umask(mask);
      new_mode_ = static_cast<mode_t>(0666 & ~mask);
    }
  } catch (...) {
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) ::sigaction(kEndSignals[i], &before_[i], nullptr);
    throw;
  }
}

SiteFolder::~SiteFolder() {
  if (!finished_) {
    remove_tree(temporary_);
  }
  if (lock_ >= 0) ::close(lock_);
  if (old_ >= 0) ::close(old_);
  for (const auto& [name, fd] : old_folders_)
    if (fd >= 0) ::close(fd);
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) ::sigaction(kEndSignals[i], &before_[i], nullptr);
}

int SiteFolder::end_signal() { return ended_by; }

void SiteFolder::stop_if_ended() {
  if (ended_by != 0) throw console::ProgramEnd{128 + ended_by, "", ""};
}

void SiteFolder::make_folder(const std::string& relative) {
  const fs::path path = temporary_ / relative;
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) fail_path(path, errno);
  made_.push_back(relative + "/");
}

void SiteFolder::write(std::string_view relative, std::string_view bytes) {
  stop_if_ended();
  if (relay_) {
    relay_(relative, bytes);
    return;
  }
  std::string name(relative);
  if (link_unchanged(name, bytes)) {
    bytes_ += bytes.size();
    ++files_;
    made_.push_back(std::move(name));
    return;
  }
  // Opened from the folder this run holds, so that no page walks the whole path again, and
  // a link put in a page's place is not followed.
  const int at = lock_ >= 0 ? lock_ : AT_FDCWD;
  const std::string opened = lock_ >= 0 ? name : (temporary_ / name).string();
  int fd;
  do fd = ::openat(at, opened.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) fail_path(temporary_ / name, errno);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      ::close(fd);
      fail_path(temporary_ / name, error);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && errno != EINTR) fail_path(temporary_ / name, errno);
  bytes_ += bytes.size();
  ++files_;
  made_.push_back(std::move(name));
}

int SiteFolder::old_folder(const std::string& relative) {
  for (const auto& [name, fd] : old_folders_)
    if (name == relative) return fd;
  // Each folder on the way is opened without following a link, so that only the old site's
  // own files are compared and linked, never one a link leads to.
  int fd = ::fcntl(old_, F_DUPFD_CLOEXEC, 0);
  for (std::size_t from = 0; fd >= 0 && from < relative.size();) {
    const std::size_t slash = std::min(relative.find('/', from), relative.size());
    const int inner = ::openat(fd, relative.substr(from, slash - from).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    ::close(fd);
    fd = inner;
    from = slash + 1;
  }
  old_folders_.emplace_back(relative, fd);
  return fd;
}

bool SiteFolder::link_unchanged(const std::string& relative, std::string_view bytes) {
  if (old_ < 0) return false;
  const std::size_t slash = relative.rfind('/');
  const int folder = slash == std::string::npos ? old_ : old_folder(relative.substr(0, slash));
  const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
  if (folder < 0) return false;
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat old {};
  bool same = ::fstat(fd, &old) == 0 && S_ISREG(old.st_mode) && old.st_nlink == 1 && old.st_uid == new_owner_ &&
              old.st_gid == new_group_ && (old.st_mode & 07777) == new_mode_ &&
              static_cast<std::uintmax_t>(old.st_size) == bytes.size();
  compared_.resize(1 << 16);
  for (std::size_t done = 0; same && done < bytes.size();) {
    const ssize_t n = ::read(fd, compared_.data(), std::min(compared_.size(), bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    same = n > 0 && std::memcmp(compared_.data(), bytes.data() + done, static_cast<std::size_t>(n)) == 0;
    done += static_cast<std::size_t>(std::max<ssize_t>(n, 0));
  }
  ::close(fd);
  if (!same || ::linkat(folder, name.c_str(), lock_, relative.c_str(), 0) != 0) return false;
  // The name may have been given another file since it was compared: then it is written.
  struct stat linked {};
  if (::fstatat(lock_, relative.c_str(), &linked, AT_SYMLINK_NOFOLLOW) == 0 && linked.st_dev == old.st_dev &&
      linked.st_ino == old.st_ino)
    return true;
  ::unlinkat(lock_, relative.c_str(), 0);
  return false;
}

std::vector<std::string> SiteFolder::finish() {
  stop_if_ended();
  // The list of what the site wrote, made last: a folder with its list is a whole site.
  std::sort(made_.begin(), made_.end());
  made_.erase(std::unique(made_.begin(), made_.end()), made_.end());
  std::string list;
  for (const std::string& name : made_) {
    list += name;
    list += '\n';
  }
  write(kManifest, list);
  std::error_code error;
  std::vector<std::string> kept;
  if (!fs::exists(fs::symlink_status(target_, error))) {
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) fail_path(target_, errno);
    finished_ = true;
    return kept;
  }
  // What the user keeps in the folder goes into the new site first; a kill from here on
  // leaves it in this run's folder, from which the next run puts it back.
  kept = not_written_by_site(target_, written_by_site(target_));
  for (const std::string& name : kept)
    if (fs::exists(fs::symlink_status(temporary_ / name, error)))
      fail(1, (target_ / name).string() + ": is not the site's, and the new site has a file of that name; it is left as it is");
  std::string failed;
  if (!move_entries(target_, temporary_, kept, &failed)) {
    move_entries(temporary_, target_, kept, nullptr);
    fail(1, failed);
  }
  // The new site and the old one change places in one step; the old one, now under the
  // temporary name, is removed after.
  if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
    finished_ = true;
    remove_tree(temporary_);
    return kept;
  }
  // Where the file system cannot exchange two names, the old site steps aside first, and
  // comes back if the new one cannot take its place.
  const fs::path old = fresh_folder_beside(target_, "kinroll-old");
  const int old_lock = lock_folder(old, true);
  if (std::rename(target_.c_str(), old.c_str()) != 0) {
    const int e = errno;
    fs::remove(old, error);
    if (old_lock >= 0) ::close(old_lock);
    move_entries(temporary_, target_, kept, nullptr);
    fail_path(target_, e);
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int e = errno;
    std::rename(old.c_str(), target_.c_str());
    if (old_lock >= 0) ::close(old_lock);
    move_entries(temporary_, target_, kept, nullptr);
    fail_path(target_, e);
  }
  finished_ = true;
  remove_tree(old);
  if (old_lock >= 0) ::close(old_lock);
  return kept;
}

}  // namespace site
