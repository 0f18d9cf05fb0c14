// A printer or Diskette-File that fails in a session: row 25 says why, the setting that
// caused it is turned off, and the chart or command goes on without it.
#pragma once

namespace charts {

// When the printer has failed: PRINTER becomes NO and row 25 gives the reason. Returns
// whether it had failed.
bool printer_failed();
// The Diskette-File could not be opened or written: it is closed (every whole line written
// so far stays in it) and row 25 gives the reason.
void diskette_file_failed();

}  // namespace charts
