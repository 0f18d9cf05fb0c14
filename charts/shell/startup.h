// Start-up of the charts program: the options file, the banner, and the printer's
// control-code groups and page step that the charts and Diskette-File printing share.
#pragma once
#include <string>

namespace charts {

// Program entry after the console is installed: start-up, then the command loop, which never
// returns; the program ends by console::ProgramEnd (QUIT, or a missing or wrong options file).
void start_charts();
// Start-up up to the menus: KINROLL_TODAY checked, the options file read (a missing, wrong
// or invisible one ends the program with the two-line failure), the colours set, the screen
// cleared and the banner drawn. The maintenance programs start the same way.
void open_screen();

// Reads KINROL.OPT (or the options file at `options_file`) into the settings. Returns false
// (after showing the two-line failure text) when the file is empty, missing or lacks the
// version mark "3.".
bool read_options_file(const std::string& options_file = "KINROL.OPT");

// The data base files and the Diskette-File as record 1 of KINROL.OPT names them: each a
// drive letter and ":" before its name, or the bare name for a blank drive character.
struct OptionFileNames {
  std::string db1;
  std::string db2;
  std::string db4;
  std::string report;
};
OptionFileNames option_file_names(const std::string& first_record);

void draw_banner();

// Sends group n (1-5) of printer_codes to the printer as raw characters, no line end.
void send_printer_codes(int n);

// Alternately prints an empty line or sends group 5.
void printer_page_step();

}  // namespace charts
