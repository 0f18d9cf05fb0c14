// The hand-over's program look-up: PATH before the data folder, names without case.
#include "console/program_lookup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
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

// The first program of `names` in the directories of PATH.
ProgramLookup search_path_directories(const std::vector<std::string>& names, const std::string& search_path,
                                      ProgramLookup& refused) {
  for (const std::string& directory : absolute_directories_of(search_path)) {
    for (const std::string& name : names) {
      for (const std::string& path : candidates_in(directory, name)) {
        if (::access(path.c_str(), X_OK) == 0) return {Lookup::found, path, name};
        note_refusal(refused, Lookup::not_executable);
      }
    }
  }
  return {Lookup::not_found, "", ""};
}

// The first program of `names` in `directory` that this user may trust.
ProgramLookup search_trusted_directory(const std::vector<std::string>& names, const std::string& directory,
                                       ProgramLookup& refused) {
  for (const std::string& name : names) {
    for (const std::string& path : candidates_in(directory, name)) {
      const Lookup verdict = data_folder_verdict(path);
      if (verdict == Lookup::found) return {Lookup::found, path, name};
      note_refusal(refused, verdict);
    }
  }
  return {Lookup::not_found, "", ""};
}

ProgramLookup search(const std::vector<std::string>& names, const std::string& own_folder,
                     const std::string& search_path) {
  ProgramLookup refused{Lookup::not_found, "", ""};
  for (const std::string& name : names) {
    if (name.find('/') == std::string::npos) continue;
    if (!is_regular_file(name)) return {Lookup::not_found, "", ""};
    if (::access(name.c_str(), X_OK) != 0) return {Lookup::not_executable, "", ""};
    return {Lookup::found, name, name};
  }
  if (!own_folder.empty()) {
    const ProgramLookup beside = search_trusted_directory(names, own_folder, refused);
    if (beside.result == Lookup::found) return beside;
  }
  const ProgramLookup on_path = search_path_directories(names, search_path, refused);
  if (on_path.result == Lookup::found) return on_path;
  const ProgramLookup in_data_folder = search_trusted_directory(names, ".", refused);
  if (in_data_folder.result == Lookup::found) return in_data_folder;
  return refused;
}

std::string path_variable() {
  const char* path = std::getenv("PATH");
  return path ? path : "";
}

}  // namespace

ProgramLookup find_program(const std::string& name, const std::string& search_path) {
  if (name.empty()) return {Lookup::not_found, "", ""};
  return search({name}, "", search_path);
}

ProgramLookup find_program(const std::string& name) { return find_program(name, path_variable()); }

std::string own_program_folder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !self.is_absolute()) return "";
  return self.parent_path().string();
}

ProgramLookup find_handover_program(const std::vector<std::string>& names, const std::string& own_folder,
                                    const std::string& search_path) {
  std::vector<std::string> asked;
  for (const std::string& name : names)
    if (!name.empty()) asked.push_back(name);
  if (asked.empty()) return {Lookup::not_found, "", ""};
  return search(asked, own_folder, search_path);
}

ProgramLookup find_handover_program(const std::vector<std::string>& names) {
  return find_handover_program(names, own_program_folder(), path_variable());
}

}  // namespace console
