// The temporary folder of a site and its rename into place.
#include "site/site_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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

}  // namespace

bool is_kinroll_site(const fs::path& folder) {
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
  std::error_code error;
  const fs::file_status status = fs::symlink_status(target_, error);
  if (fs::exists(status)) {
    if (!force) fail(1, target.string() + ": exists; --force replaces it");
    if (!fs::is_directory(status)) fail(1, target.string() + ": is not a folder; it is left as it is");
    const bool empty = fs::is_empty(target_, error);
    if (!empty && !is_kinroll_site(target_))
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
  } catch (...) {
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) ::sigaction(kEndSignals[i], &before_[i], nullptr);
    throw;
  }
}

SiteFolder::~SiteFolder() {
  if (!finished_) {
    std::error_code ignored;
    fs::remove_all(temporary_, ignored);
  }
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) ::sigaction(kEndSignals[i], &before_[i], nullptr);
}

int SiteFolder::end_signal() { return ended_by; }

void SiteFolder::stop_if_ended() {
  if (ended_by != 0) throw console::ProgramEnd{128 + ended_by, "", ""};
}

void SiteFolder::make_folder(const std::string& relative) {
  const fs::path path = temporary_ / relative;
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) fail_path(path, errno);
}

void SiteFolder::write(const std::string& relative, const std::string& bytes) {
  stop_if_ended();
  const fs::path path = temporary_ / relative;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) fail_path(path, errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int write_error = errno;
  if (std::fclose(file) != 0 || !written) fail_path(path, written ? errno : write_error);
  bytes_ += bytes.size();
  ++files_;
}

void SiteFolder::finish() {
  stop_if_ended();
  std::error_code error;
  fs::path old;
  if (fs::exists(fs::symlink_status(target_, error))) {
    // The old site steps aside first, and comes back if the new one cannot take its place.
    old = fresh_folder_beside(target_, "kinroll-old");
    if (std::rename(target_.c_str(), old.c_str()) != 0) {
      const int e = errno;
      fs::remove(old, error);
      fail_path(target_, e);
    }
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int e = errno;
    if (!old.empty()) std::rename(old.c_str(), target_.c_str());
    fail_path(target_, e);
  }
  finished_ = true;
  if (!old.empty()) fs::remove_all(old, error);
}

}  // namespace site
