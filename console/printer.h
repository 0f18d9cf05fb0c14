// The LPT1 stream: where its bytes go (KINROLL_PRINTER: a path, "|command", or LPT1.PRN),
// and the device's own line width, after which it ends a line by itself.
#pragma once
#include <string>

namespace console {

// Closes the printer stream; a piped command then gets its end of input and prints the job.
void close_printer();

}  // namespace console

namespace console {
// The line width last set with printer_width (80 at start).
int current_printer_width();
}  // namespace console
