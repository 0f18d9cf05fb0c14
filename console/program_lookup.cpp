// The hand-over's program look-up: PATH before the data folder, names without case.
#include "console/program_lookup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "console/files.h"

namespace console {
namespace {

bool is_regular_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string join(const std::string& directory, const std::string& file) {
  if (directory == ".") return "./" + file;
  return directory.back() == '/' ? directory + file : directory + "/" + file;
}

// The regular files in `directory` named `name`: the exact name first, then the others
// that differ only in case, in directory order.
std::vector<std::string> candidates_in(const std::string& directory, const std::string& name) {
  std::vector<std::string> found;
  if (is_regular_file(join(directory, name))) found.push_back(join(directory, name));
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string file = entry->d_name;
    if (file == name || !same_name_ignoring_case(file, name)) continue;
    if (is_regular_file(join(directory, file))) found.push_back(join(directory, file));
  }
  ::closedir(dir);
  return found;
}

// The absolute directories of PATH in their order. An empty or relative entry would search
// the data folder (or a folder inside it) without the data folder's checks.
std::vector<std::string> absolute_directories_of(const std::string& search_path) {
  std::vector<std::string> directories;
  std::size_t from = 0;
  while (from <= search_path.size()) {
    std::size_t colon = search_path.find(':', from);
    if (colon == std::string::npos) colon = search_path.size();
    const std::string directory = search_path.substr(from, colon - from);
    if (!directory.empty() && directory.front() == '/') directories.push_back(directory);
    from = colon + 1;
  }
  return directories;
}

// A program brought by the data folder runs with this user's rights, so it must be this
// user's own (or the system's), and no one else may have changed it.
Lookup data_folder_verdict(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Lookup::not_found;
  if (info.st_uid != ::getuid() && info.st_uid != 0) return Lookup::not_own;
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return Lookup::writable;
  if (::access(path.c_str(), X_OK) != 0) return Lookup::not_executable;
  return Lookup::found;
}

// Keeps the first reason met, so the user hears about the file the search reached first.
void note_refusal(ProgramLookup& refused, Lookup why) {
  if (refused.result == Lookup::not_found) refused.result = why;
}

}  // namespace

ProgramLookup find_program(const std::string& name, const std::string& search_path) {
  if (name.empty()) return {Lookup::not_found, ""};
  if (name.find('/') != std::string::npos) {
    if (!is_regular_file(name)) return {Lookup::not_found, ""};
    if (::access(name.c_str(), X_OK) != 0) return {Lookup::not_executable, ""};
    return {Lookup::found, name};
  }
  ProgramLookup refused{Lookup::not_found, ""};
  for (const std::string& directory : absolute_directories_of(search_path)) {
    for (const std::string& path : candidates_in(directory, name)) {
      if (::access(path.c_str(), X_OK) == 0) return {Lookup::found, path};
      note_refusal(refused, Lookup::not_executable);
    }
  }
  for (const std::string& path : candidates_in(".", name)) {
    const Lookup verdict = data_folder_verdict(path);
    if (verdict == Lookup::found) return {Lookup::found, path};
    note_refusal(refused, verdict);
  }
  return refused;
}

ProgramLookup find_program(const std::string& name) {
  const char* path_variable = std::getenv("PATH");
  return find_program(name, path_variable ? path_variable : "");
}

}  // namespace console
