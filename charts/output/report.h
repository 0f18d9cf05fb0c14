// The routing of every chart line to the screen (with the bottom-of-screen pause), the
// printer and the Diskette-File.
#pragma once
#include <string>

namespace charts {

// Width of the chart being made (80, or 132 for a wide pedigree): how many characters of a
// report line reach the printer. Set by each chart before its title block.
extern int chart_width;

// One chart line: the bottom-of-screen pause first (WAITING on, cursor on row 24 or below),
// then the first chart_width characters to the printer (PRINTER on), the line without its
// trailing blanks to the Diskette-File (file 3, when open; a one-character line stays whole),
// and the first 80 characters, padded to 80, to the screen without a line end.
void write_report_line(const std::string& text);

// chart_width back to its start value.
void reset_report_state();

}  // namespace charts
