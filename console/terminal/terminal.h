// Running a program on the terminal: the terminal realisation installed for the program's
// whole run, and the terminal restored on every way out.
#pragma once
#include <functional>

namespace console::terminal {

// Runs `body` with the terminal realisation installed and restores the terminal on every
// way out. A console::ProgramEnd ends it: the message (if any) is printed on the restored
// terminal, then `program` (if any) is started with execv in this process's place, found
// case-insensitively beside this program's own file, on PATH, then in the data folder
// (start_program); when it cannot be started the user reads "NAME: reason" and the status is 127 (not found) or 126.
// Ctrl-C, SIGTERM and SIGHUP end the run at the next wait, chart line or printer write with
// status 130, 143 or 129: files closed, terminal restored, then a printer command given 5
// seconds to finish before it is ended. Messages are host text (UTF-8) and shown unchanged. Any other exception is reported by its what() with status 1.
// Returns the exit status for main().
int run(const std::function<void()>& body);

}  // namespace console::terminal
