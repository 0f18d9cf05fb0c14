// Starting another program in this one's place, as the PC started KINROL-M or KINROL-R:
// looked for in the current directory first, then on PATH, its name matched without
// regard to case.
#pragma once
#include <string>

namespace console::terminal {

struct ProgramLookup {
  std::string path;  // the file to start; empty when none can be
  int status = 0;    // 0 found, 126 found but not executable, 127 not found
  int error = 0;     // errno that explains a status other than 0
};

// Finds `name` in the current directory, then in each directory of `search_path` (PATH:
// directories separated by ':', an empty entry meaning the current directory). In each
// directory an exact name is taken before one that differs only in case; only a regular
// file counts. A name with a '/' in it is taken as the path itself.
ProgramLookup find_program(const std::string& name, const std::string& search_path);

// Replaces this process with `name` (no arguments). Returns only when it cannot be started:
// then "NAME: reason" has been written to standard error and the result is the exit status
// (127 not found, 126 not executable). The terminal must already be restored.
int start_program(const std::string& name);

}  // namespace console::terminal
