// The program hand-over: finding the program file and exec'ing it.
#include "console/terminal/program_start.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace console::terminal {
namespace {

bool same_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

bool is_regular_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string join(const std::string& directory, const std::string& file) {
  if (directory.empty() || directory == ".") return "./" + file;
  return directory.back() == '/' ? directory + file : directory + "/" + file;
}

// The regular files in `directory` named `name`: the exact name first, then the others
// that differ only in case, in directory order.
std::vector<std::string> candidates_in(const std::string& directory, const std::string& name) {
  std::vector<std::string> found;
  if (is_regular_file(join(directory, name))) found.push_back(join(directory, name));
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string file = entry->d_name;
    if (file == name || !same_ignoring_case(file, name)) continue;
    if (is_regular_file(join(directory, file))) found.push_back(join(directory, file));
  }
  ::closedir(dir);
  return found;
}

std::vector<std::string> directories_of(const std::string& search_path) {
  std::vector<std::string> directories;
  std::size_t from = 0;
  while (true) {
    const std::size_t colon = search_path.find(':', from);
    directories.push_back(search_path.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  return directories;
}

}  // namespace

ProgramLookup find_program(const std::string& name, const std::string& search_path) {
  if (name.empty()) return {"", 127, ENOENT};
  if (name.find('/') != std::string::npos) {
    if (!is_regular_file(name)) return {"", 127, ENOENT};
    if (::access(name.c_str(), X_OK) != 0) return {"", 126, EACCES};
    return {name, 0, 0};
  }
  std::vector<std::string> directories = {"."};
  if (!search_path.empty())
    for (const std::string& d : directories_of(search_path)) directories.push_back(d);
  // Like the shell, a file that is there but may not be run is reported only when no
  // runnable one is found further on.
  bool seen_unrunnable = false;
  for (const std::string& directory : directories) {
    for (const std::string& path : candidates_in(directory, name)) {
      if (::access(path.c_str(), X_OK) == 0) return {path, 0, 0};
      seen_unrunnable = true;
    }
  }
  if (seen_unrunnable) return {"", 126, EACCES};
  return {"", 127, ENOENT};
}

int start_program(const std::string& name) {
  const char* path_variable = std::getenv("PATH");
  const ProgramLookup lookup = find_program(name, path_variable ? path_variable : "");
  int status = lookup.status;
  int error = lookup.error;
  if (status == 0) {
    std::fflush(nullptr);
    const std::string& path = lookup.path;
    char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
    ::execv(path.c_str(), argv);
    if (errno == ENOEXEC) {
      // A script without a #! line is run by the shell, as execvp would.
      char* const shell_argv[] = {const_cast<char*>("sh"), const_cast<char*>(path.c_str()), nullptr};
      ::execv("/bin/sh", shell_argv);
    }
    error = errno;
    status = error == ENOENT ? 127 : 126;
  }
  std::fprintf(stderr, "%s: %s\n", name.c_str(), std::strerror(error));
  return status;
}

}  // namespace console::terminal
