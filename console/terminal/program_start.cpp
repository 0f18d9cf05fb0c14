// The program hand-over: exec'ing the program file the look-up found.
#include "console/terminal/program_start.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/program_lookup.h"

namespace console::terminal {

int start_program(const std::string& name) {
  const ProgramLookup lookup = find_handover_program({name});
  switch (lookup.result) {
    case Lookup::found: break;
    case Lookup::not_found:
      std::fprintf(stderr, "%s: %s\n", name.c_str(), std::strerror(ENOENT));
      return 127;
    case Lookup::not_executable:
      std::fprintf(stderr, "%s: %s\n", name.c_str(), std::strerror(EACCES));
      return 126;
    case Lookup::not_own:
      std::fprintf(stderr, "%s: not started: the data folder's copy belongs to another user\n", name.c_str());
      return 126;
    case Lookup::writable:
      std::fprintf(stderr, "%s: not started: the data folder's copy may be changed by others\n", name.c_str());
      return 126;
  }
  std::fflush(nullptr);
  char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
  ::execv(lookup.path.c_str(), argv);
  const int error = errno;
  if (error == ENOEXEC) {
    // A file without a "#!" line is no program; running it through sh would run whatever
    // text a data folder brought along.
    std::fprintf(stderr, "%s: %s is neither a program nor a script that begins with #!\n", name.c_str(),
                 lookup.path.c_str());
    return 126;
  }
  std::fprintf(stderr, "%s: %s\n", name.c_str(), std::strerror(error));
  return error == ENOENT ? 127 : 126;
}

}  // namespace console::terminal
