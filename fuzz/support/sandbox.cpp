// The sandbox of a fuzzing process: its folder, its environment and its checks.
#include "fuzz/support/sandbox.h"

#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "charts/shell/settings.h"
#include "console/console.h"

// Gives each run the same starting point and checks afterwards what it left behind. The
// constructor makes a temporary folder and fixes the environment; begin_run empties that folder,
// enters it and installs a fresh backend. The caller then writes files, queues keys and runs the
// program, and end_run compares the guarded files with the bytes kept in guarded_. Files and keys
// must come after begin_run, which discards earlier ones.
extern char** environ;

namespace fuzz {
namespace fs = std::filesystem;

namespace {

// Every KINROLL_ variable of the caller's environment is dropped (a drive letter mapped to
// a real folder would let a run reach it), then the date and the printer are fixed.
void fix_environment(const fs::path& folder) {
  // Names are collected first because unsetenv alters the array this loop walks.
  std::vector<std::string> names;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("KINROLL_", 0) == 0) names.push_back(entry.substr(0, entry.find('=')));
  }
  for (const auto& name : names) ::unsetenv(name.c_str());
  ::setenv("KINROLL_TODAY", "02-25-1986", 1);
  ::setenv("KINROLL_PRINTER", (folder / "printer.out").c_str(), 1);
}

void empty_folder(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

}  // namespace

std::string file_bytes(const fs::path& path, bool* found) {
  std::ifstream in(path, std::ios::binary);
  // Taken before reading, so an empty file still counts as found.
  if (found != nullptr) *found = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> split_input(std::string_view input, std::string_view separator, std::size_t count) {
  std::vector<std::string> pieces;
  while (pieces.size() + 1 < count) {
    const std::size_t at = input.find(separator);
    if (at == std::string_view::npos) break;
    pieces.emplace_back(input.substr(0, at));
    input.remove_prefix(at + separator.size());
  }
  pieces.emplace_back(input);
  // Fills up with empty pieces: cut at "/" with count 2, "ab" gives "ab" and "", while "a/b/c"
  // gives "a" and "b/c".
  pieces.resize(count);
  return pieces;
}

void append_keys(console::HeadlessBackend& backend, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The bytes 0, 59, 65 queue scan code 59 and then character 65; a 0 with nothing after it is
    // queued as a character.
    if (bytes[i] == '\0' && i + 1 < bytes.size()) {
      backend.keys.push_back(console::scan_key(static_cast<unsigned char>(bytes[++i])));
    } else {
      backend.keys.push_back(console::char_key(bytes[i]));
    }
  }
}

Sandbox::Sandbox() : home_(fs::current_path()) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kinroll-fuzz-XXXXXX";
  // mkdtemp replaces the X's inside pattern itself, so folder_ can only be taken from it
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("kinroll fuzz: cannot make its temporary folder");
    std::abort();
  }
  folder_ = pattern;
  fix_environment(folder_);
}

Sandbox::~Sandbox() {
  std::error_code ec;
  // Leaves the folder before removing it; the error codes keep these calls from throwing out of
  // the destructor.
  fs::current_path(home_, ec);
  fs::remove_all(folder_, ec);
}

void Sandbox::begin_run() {
  empty_folder(folder_);
  fs::current_path(folder_);
  guarded_.clear();
  backend = console::HeadlessBackend{};
  console::install_backend(&backend);
  charts::reset_charts_state();
}

void Sandbox::write(const std::string& name, const std::string& bytes) const {
  fs::create_directories((folder_ / name).parent_path());
  std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void Sandbox::guard(const std::string& name, const std::string& bytes) {
  write(name, bytes);
  // A later write() to this name does not update the copy, so end_run aborts if the bytes then
  // differ.
  guarded_[name] = bytes;
}

void Sandbox::end_run() {
  console::shutdown_devices();
  console::install_backend(nullptr);
  for (const auto& [name, bytes] : guarded_) {
    bool found = false;
    const std::string now = file_bytes(folder_ / name, &found);
    if (!found || now != bytes) {
      std::fprintf(stderr, "kinroll fuzz: the run %s %s\n", found ? "changed" : "removed", name.c_str());
      std::abort();
    }
  }
  fs::current_path(home_);
  empty_folder(folder_);
}

Sandbox& sandbox() {
  static Sandbox the_sandbox;
  return the_sandbox;
}

void run_program_part(const std::function<void()>& body) {
  try {
    body();
  } catch (const console::ScriptEnded&) {
  } catch (const console::ProgramEnd&) {
  }
}

QuietOutput::QuietOutput() : saved_in_(::dup(0)), saved_out_(::dup(1)), saved_err_(::dup(2)) {
  // Runs once, at the first construction, and must precede the redirection below so that the
  // duplicate refers to the real standard error.
  static const int report_fd = [] {
    const int fd = ::dup(2);
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)));
    return fd;
  }();
  (void)report_fd;
  std::fflush(stdout);
  std::fflush(stderr);
  const int null = ::open("/dev/null", O_RDWR);
  ::dup2(null, 0);
  ::dup2(null, 1);
  ::dup2(null, 2);
  ::close(null);
}

QuietOutput::~QuietOutput() {
  // Flushed while the descriptors still lead to /dev/null, so text left in the buffers is dropped
  // instead of appearing on the restored streams.
  std::fflush(stdout);
  std::fflush(stderr);
  // Reading /dev/null leaves an end-of-file mark on stdin that would outlast the restored
  // descriptor.
  std::clearerr(stdin);
  ::dup2(saved_in_, 0);
  ::dup2(saved_out_, 1);
  ::dup2(saved_err_, 2);
  ::close(saved_in_);
  ::close(saved_out_);
  ::close(saved_err_);
}

}  // namespace fuzz
