// Finding the program QUIT hands over to (KINROL-M, KINROL-R): on PATH first, then in the
// data folder, but there only a file this user may trust, since a data folder received
// from someone else can bring programs of its own.
#pragma once
#include <string>
#include <vector>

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
  std::string name;  // which of the names asked for was found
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

// The folder of this process's own program file, empty when it cannot be told.
std::string own_program_folder();

// The look-up of a hand-over between Kinroll's own programs, so that programs built or
// installed together find each other: first in `own_folder` (the folder of this program's
// file), under the data folder's checks, then as find_program does; each place is searched
// for every name in turn before the next place. A name with a '/' is taken as the path.
ProgramLookup find_handover_program(const std::vector<std::string>& names, const std::string& own_folder,
                                    const std::string& search_path);
// find_handover_program beside this program's own file and on this process's PATH.
ProgramLookup find_handover_program(const std::vector<std::string>& names);

}  // namespace console
