// Finding the program QUIT hands over to (KINROL-M, KINROL-R): on PATH first, then in the
// data folder, but there only a file this user may trust, since a data folder received
// from someone else can bring programs of its own.
#pragma once
#include <string>

namespace console {

enum class Lookup {
  found,
  not_found,       // no file of that name on PATH or in the data folder
  not_executable,  // a file of that name, but no one may run it
  not_own,         // only in the data folder, and owned by another user (not root)
  writable,        // only in the data folder, and writable by group or others
};

struct ProgramLookup {
  Lookup result = Lookup::not_found;
  std::string path;  // the file to start when found
};

// Finds `name` without regard to case: in each absolute directory of `search_path` (PATH,
// directories separated by ':'; relative entries name places inside the data folder and are
// passed over), then in the current directory (the data folder), where only a file owned by
// this user or root and not writable by group or others is taken. In each directory an
// exact name is taken before one that differs only in case; only a regular file counts. A
// name with a '/' in it is taken as the path itself.
ProgramLookup find_program(const std::string& name, const std::string& search_path);
// find_program on this process's PATH.
ProgramLookup find_program(const std::string& name);

}  // namespace console
