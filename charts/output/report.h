// The routing of every chart line to the screen (with the bottom-of-screen pause), the
// printer and the Diskette-File.
#pragma once
#include <functional>
#include <string>

namespace charts {

// Width of the chart being made (80, or 132 for a wide pedigree): how many characters of a
// report line reach the printer. Set by each chart before its title block.
extern int chart_width;

// Receives every chart line as the Diskette-File gets it (code page 437, trailing blanks
// removed, no line end), whether or not the Diskette-File is open; empty for none. The
// kinroll tool sets it to write standard output, so both carry the same lines.
using ReportSink = std::function<void(const std::string& line)>;
extern ReportSink report_sink;

// One chart line: the bottom-of-screen pause first (WAITING on, cursor on row 24 or below),
// then the first chart_width characters to the printer (PRINTER on), the line without its
// trailing blanks to the Diskette-File (file 3, when open; a one-character line stays whole) and the report_sink,
// and the first 80 characters, padded to 80, to the screen without a line end.
void write_report_line(const std::string& text);

// chart_width and report_sink back to their start values.
void reset_report_state();

}  // namespace charts
