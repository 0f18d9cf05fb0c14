// Helpers for the report output and chart frame tests: the printer and the Diskette-File
// switched on as the OPTIONS menus leave them, and the printer's output read back as lines.
#pragma once
#include <string>
#include <vector>

namespace kinroll_test {

// PRINTER YES: printer reports on and the device line width it sets (150).
void printer_on();
// Diskette-File OPEN: KINROL.RPT opened for appending as file 3, and the setting on.
void open_diskette_file();
// Closes the printer and removes LPT1.PRN, then printer_on(): the next lines start a new printout.
void fresh_printer();
// The printer's output (LPT1.PRN) as its CR LF lines.
std::vector<std::string> printed_lines();
// `text` cut or padded with blanks to 80 characters: a whole screen row.
std::string row80(const std::string& text);
// `n` copies of `piece`.
std::string repeat(const std::string& piece, int n);

}  // namespace kinroll_test
