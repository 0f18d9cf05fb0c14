// The Diskette-File commands, and printing the file in strips no wider than the printer:
// every chart once for its first columns, and wide charts again, strip after strip.
#include "charts/output/diskette.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "charts/database/records.h"
#include "charts/interaction/line_editor.h"
#include "charts/output/device_failures.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "console/backend.h"
#include "console/console.h"

namespace charts {
namespace {

constexpr int kMaxStripWidth = 240;
constexpr int kDefaultStripWidth = 80;

// The Diskette-File as one PRINT reads it: read once, so that a pass costs what it prints,
// not the whole file again (a chart of very long lines takes many passes).
struct ReportLines {
  std::vector<std::string> lines;
  // The chart each line belongs to (0 before the first title block), and whether it is the
  // first rule of a title block, where its chart begins.
  std::vector<int> chart_of;
  std::vector<bool> begins_chart;
  int charts = 0;
};

bool begins_with_rule(const std::string& line) { return line.size() >= 2 && line[0] == '=' && line[1] == '='; }

ReportLines read_report_lines() {
  ReportLines r;
  int rule_count = 0;
  console::open_text(kReportFile, settings.report_file_name, console::TextMode::input);
  while (!console::at_end(kReportFile)) {
    r.lines.push_back(console::read_text_line(kReportFile));
    const bool starts = begins_with_rule(r.lines.back()) && ++rule_count % 2 == 1;
    if (starts) ++r.charts;
    r.begins_chart.push_back(starts);
    r.chart_of.push_back(r.charts);
  }
  console::close(kReportFile);
  return r;
}

// The state of one PRINT command.
struct StripPrinting {
  int strip_start = 1;
  int pass_number = 0;
  // The last pass each chart takes part in, as far as known; index 0 holds the lines
  // before the first title block, which belong to the first pass alone.
  std::vector<int> chart_pass;
  bool more_passes = false;
};

// "Printing Diskette-File" is seen while the printer works, with the pass from the second
// one on; the screen is shown a few times a second, not at every pass.
constexpr int kMessageRow = 10;
constexpr int kMessageColumn = 29;
constexpr std::string_view kPrintingText = "Printing Diskette-File";
constexpr std::size_t kMessageWidth = 30;
constexpr double kSecondsBetweenShowings = 0.1;

struct PrintingMessage {
  std::size_t written = 0;  // columns of row 10 the message took, from column 29
  double last_shown = 0;
};

void show_pass(PrintingMessage& m, int pass_number) {
  if (pass_number > 1) {
    const std::string pass = " - pass " + std::to_string(pass_number);
    console::move_cursor(kMessageRow, kMessageColumn + static_cast<int>(kPrintingText.size()));
    console::write(pass);
    m.written = std::max(m.written, kPrintingText.size() + pass.size());
  }
  const double now = console::backend().now();
  if (pass_number > 1 && now - m.last_shown < kSecondsBetweenShowings) return;
  m.last_shown = now;
  console::present_screen();
}

// Opens the Diskette-File as file 3; when it cannot be, row 25 says why and it is turned off.
bool open_report_file(console::TextMode mode) {
  if (console::try_open_text(kReportFile, settings.report_file_name, mode)) return true;
  diskette_file_failed();
  return false;
}

// A command that had to close the Diskette-File leaves it open for appending again when it is on.
void reopen_when_on() {
  if (settings.diskette_file_open) open_report_file(console::TextMode::append);
}

// Prints one strip of every chart that reaches into it; false when the printer failed.
bool print_strip_pass(StripPrinting& s, const ReportLines& r, int width) {
  s.more_passes = false;
  ++s.pass_number;
  s.chart_pass.resize(static_cast<std::size_t>(r.charts) + 1, 1);
  const std::size_t from = static_cast<std::size_t>(s.strip_start - 1);
  const std::size_t strip = static_cast<std::size_t>(width);
  for (std::size_t i = 0; i < r.lines.size(); ++i) {
    const std::string& line = r.lines[i];
    const std::size_t chart = static_cast<std::size_t>(r.chart_of[i]);
    int& pass = s.chart_pass[chart];
    if (r.begins_chart[i] && pass >= s.pass_number) {
      if (i > 0) printer_page_step();
      printer_page_step();
    }
    // Widths of 1 and 2 would make the strip stand still or go back: they print one pass.
    const bool fits = line.size() < from + strip + 1;
    if (!fits && chart > 0 && width > 2) {
      pass = s.pass_number + 1;
      s.more_passes = true;
    }
    if (pass < s.pass_number) continue;
    std::string piece = line.size() > from ? line.substr(from, strip) : std::string();
    // The rules of a title block run across the whole strip.
    if (begins_with_rule(line)) piece.resize(strip, '=');
    if (!console::print_line(piece)) return false;
  }
  printer_page_step();
  s.strip_start += width - 2;
  return true;
}

}  // namespace

void diskette_file_menu() {
  for (;;) {
    const int choice = run_menu(kDisketteMenu);
    if (choice == 0) return;
    show_menu_choice();
    switch (choice) {
      case 1: open_diskette_file(); break;
      case 2: close_diskette_file(); break;
      case 3:
        print_diskette_file();
        reopen_when_on();
        break;
      case 4: erase_diskette_file(); break;
      default: break;
    }
  }
}

void open_diskette_file() {
  if (settings.diskette_file_open) return;
  if (open_report_file(console::TextMode::append)) settings.diskette_file_open = true;
}

void close_diskette_file() {
  settings.diskette_file_open = false;
  console::close(kReportFile);
}

void erase_diskette_file() {
  console::close(kReportFile);
  if (!open_report_file(console::TextMode::output)) return;
  console::close(kReportFile);
  reopen_when_on();
}

void print_diskette_file() {
  if (const auto answer = edit_line("Specify Printer Width (Characters)", settings.strip_width_text, 3)) {
    int width = console::whole(console::number_of(*answer));
    if (width < 1) width = kDefaultStripWidth;
    if (width > kMaxStripWidth) width = kMaxStripWidth;
    settings.strip_width = width;
    settings.strip_width_text = std::to_string(width);
  }
  console::move_cursor(4, 1);
  console::write(settings.strip_width_text);
  if (settings.diskette_file_open) console::close(kReportFile);
  console::move_cursor(kMessageRow, kMessageColumn);
  console::set_colour(settings.text_colour + 16, settings.background_colour);
  console::write_line(std::string(kPrintingText));

  PrintingMessage message;
  const StripsPrinted printed = print_strips(settings.strip_width, [&message](int pass) { show_pass(message, pass); });
  console::set_colour(settings.text_colour, settings.background_colour);

  console::move_cursor(kMessageRow, kMessageColumn);
  console::write(std::string(std::max(kMessageWidth, message.written), ' '));
  if (printed == StripsPrinted::printer_failed) printer_failed();
  if (printed == StripsPrinted::file_failed) diskette_file_failed();
}

StripsPrinted print_strips(int width, const std::function<void(int pass_number)>& at_pass) {
  if (width <= 80) {
    send_printer_codes(1);
    send_printer_codes(2);
  } else {
    send_printer_codes(3);
    send_printer_codes(4);
  }
  if (!console::try_open_text(kReportFile, settings.report_file_name, console::TextMode::append))
    return StripsPrinted::file_failed;
  console::close(kReportFile);
  console::printer_width(255);

  const ReportLines lines = read_report_lines();
  StripPrinting strips;
  do {
    if (at_pass) at_pass(strips.pass_number + 1);
    if (!print_strip_pass(strips, lines, width)) return StripsPrinted::printer_failed;
  } while (strips.more_passes);
  // The printer codes and page steps may have failed where nothing else was printed.
  return console::print_text("") ? StripsPrinted::done : StripsPrinted::printer_failed;
}

}  // namespace charts
