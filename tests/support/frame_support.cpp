// The printer and Diskette-File as the OPTIONS menus switch them on, for the output tests.
#include "tests/support/frame_support.h"

#include <filesystem>

#include "charts/database/records.h"
#include "charts/shell/settings.h"
#include "console/console.h"
#include "console/printer.h"
#include "tests/support/harness.h"

namespace kinroll_test {

// Switches report output on by setting the charts settings and the console device together, and
// reads the printer's file back for comparison. fresh_printer() closes the device before deleting
// its file and then repeats the switch-on.
void printer_on() {
  charts::settings.printer_reports = true;
  console::printer_width(150);
}

void open_diskette_file() {
  console::open_text(charts::kReportFile, "KINROL.RPT", console::TextMode::append);
  charts::settings.diskette_file_open = true;
}

void fresh_printer() {
  console::close_printer();
  std::filesystem::remove("LPT1.PRN");
  printer_on();
}

std::vector<std::string> printed_lines() { return file_lines("LPT1.PRN"); }

std::string row80(const std::string& text) {
  // Cuts and pads by bytes, so line-drawing text must already be code page 437, one byte per
  // character.
  std::string row = text.substr(0, 80);
  row.resize(80, ' ');
  return row;
}

std::string repeat(const std::string& piece, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += piece;
  return all;
}

}  // namespace kinroll_test
