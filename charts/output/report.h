// The routing of every chart line to the screen (with the bottom-of-screen pause), the
// printer and the Diskette-File.
#pragma once
#include <string>

namespace charts {

// Width of the chart being made (80, or 132 for a wide pedigree): how many characters of a
// report line reach the printer. Set by each chart before its title block.
extern int chart_width;

void write_report_line(const std::string& text);

void reset_report_state();

}  // namespace charts
