// The routing of every chart line to the screen (with the bottom-of-screen pause), the
// printer and the Diskette-File.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace charts {

// Width of the chart being made (80, or 132 for a wide pedigree): how many characters of a
// report line reach the printer. Set by each chart before its title block.
extern int chart_width;

// Receives every chart line as the Diskette-File gets it (code page 437, trailing blanks
// removed, no line end), whether or not the Diskette-File is open; empty for none. The
// kinroll tool sets it to write standard output, so both carry the same lines.
using ReportSink = std::function<void(const std::string& line)>;
extern ReportSink report_sink;

// Where a chart put a person's name in a line: the person's record number, and the name's
// bytes from `column` (0-based) for `length`, trailing blanks and filler left out.
struct NameMark {
  int person = 0;
  std::size_t column = 0;
  std::size_t length = 0;
};
// Receives every line report_sink gets together with the names the chart marked in it, for
// pages that link each name to its person; empty for none (the charts then mark nothing).
using NamedReportSink = std::function<void(const std::string& line, const std::vector<NameMark>& names)>;
extern NamedReportSink named_report_sink;
// The chart notes that the line it is making holds `person`'s `name` from `column`; the next
// write_report_line hands the marks on with the line.
void mark_person_name(int person, std::size_t column, const std::string& name);

// One chart line: the bottom-of-screen pause first (WAITING on, cursor on row 24 or below),
// then the first chart_width characters to the printer (PRINTER on), the line without its
// trailing blanks to the Diskette-File (file 3, when open; a one-character line stays whole) and the report_sink,
// and the first 80 characters, padded to 80, to the screen without a line end.
void write_report_line(const std::string& text);

// chart_width, report_sink and named_report_sink back to their start values.
void reset_report_state();

}  // namespace charts
