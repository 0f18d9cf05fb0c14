// The LPT1 stream: where its bytes go (KINROLL_PRINTER: a path, "|command", or LPT1.PRN),
// and the device's own line width, after which it ends a line by itself.
#pragma once
#include <string>

namespace console {

// Closes the printer stream; a piped command then gets its end of input and prints the job.
void close_printer();

// The line width last set with printer_width (80 at start).
int current_printer_width();

// What went wrong with a printer command that has ended (it failed, or said so on its error
// output), for the restored terminal; empty when nothing did. Taking it clears it.
std::string take_printer_notice();

}  // namespace console
