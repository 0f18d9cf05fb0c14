// Starting another program in this one's place, as the PC started KINROL-M or KINROL-R:
// found as console::find_handover_program finds it (beside this program's own file, then
// PATH, then the data folder), started
// with execv and nothing else: a file the system cannot start is not handed to a shell.
#pragma once
#include <string>

namespace console::terminal {

// Replaces this process with `name` (no arguments). Returns only when it cannot be started:
// then "NAME: reason" has been written to standard error and the result is the exit status
// (127 not found, 126 found but not startable). The terminal must already be restored.
int start_program(const std::string& name);

}  // namespace console::terminal
