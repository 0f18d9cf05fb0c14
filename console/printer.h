// The LPT1 stream: where its bytes go (KINROLL_PRINTER: a path, "|command", or LPT1.PRN),
// and the device's own line width, after which it ends a line by itself.
#pragma once
#include <string>
#include <vector>

namespace console {

// Closes the printer stream; a piped command then gets its end of input and prints the job.
// With `seconds_allowed` of 0 or more (the program ends on a signal) a command that has not
// ended by then is ended, its whole process group, and the notice says so.
void close_printer(double seconds_allowed = -1);

// The line width last set with printer_width (80 at start).
int current_printer_width();

// What went wrong with a printer command that has ended (it failed, or said so on its error
// output), for the restored terminal; empty when nothing did. Taking it clears it.
std::string take_printer_notice();

// The files the printer must never write into (the data base files, the options file, the
// Diskette-File), as the program names them; a printer setting that resolves to one of them
// is refused before anything is written.
void keep_printer_off(const std::vector<std::string>& dos_names);

}  // namespace console
