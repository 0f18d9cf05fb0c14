// The Diskette-File commands, and printing the file in strips no wider than the printer:
// every chart once for its first columns, and wide charts again, strip after strip.
#include "charts/output/diskette.h"

#include <vector>

#include "charts/database/records.h"
#include "charts/interaction/line_editor.h"
#include "charts/output/device_failures.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "charts/shell/startup.h"
#include "console/console.h"

namespace charts {
namespace {

constexpr int kMaxStripWidth = 240;
constexpr int kDefaultStripWidth = 80;

// The state of one PRINT command.
struct StripPrinting {
  int strip_start = 1;
  int pass_number = 0;
  // The last pass each chart takes part in, as far as known; index 0 holds the lines
  // before the first title block, which belong to the first pass alone.
  std::vector<int> chart_pass;
  int chart_index = 0;
  int rule_count = 0;
  int line_count = 0;
  bool more_passes = false;
};

bool begins_with_rule(const std::string& line) { return line.size() >= 2 && line[0] == '=' && line[1] == '='; }

int& pass_of(StripPrinting& s, int chart) {
  // A file of any number of charts prints every one of them: the table grows with the file.
  if (static_cast<std::size_t>(chart) >= s.chart_pass.size()) s.chart_pass.resize(static_cast<std::size_t>(chart) + 1, 1);
  return s.chart_pass[static_cast<std::size_t>(chart)];
}

void print_strip_pass(StripPrinting& s, int width) {
  s.more_passes = false;
  s.rule_count = 0;
  ++s.pass_number;
  s.chart_index = 0;
  s.line_count = 0;
  console::open_text(kReportFile, settings.report_file_name, console::TextMode::input);
  while (!console::at_end(kReportFile)) {
    std::string line = console::read_text_line(kReportFile);
    ++s.line_count;
    const bool rule = begins_with_rule(line);
    if (rule && ++s.rule_count % 2 == 1) {
      ++s.chart_index;
      if (pass_of(s, s.chart_index) >= s.pass_number) {
        if (s.line_count > 1) printer_page_step();
        printer_page_step();
      }
    }
    // Widths of 1 and 2 would make the strip stand still or go back: they print one pass.
    const bool fits = static_cast<long>(line.size()) < static_cast<long>(s.strip_start) + width;
    if (!fits && s.chart_index > 0 && width > 2) {
      pass_of(s, s.chart_index) = s.pass_number + 1;
      s.more_passes = true;
    }
    if (rule) {
      const std::size_t strip_end = static_cast<std::size_t>(s.strip_start + width - 1);
      if (line.size() < strip_end) line.append(strip_end - line.size(), '=');
    }
    if (pass_of(s, s.chart_index) >= s.pass_number) {
      const std::size_t from = static_cast<std::size_t>(s.strip_start - 1);
      console::print_line(line.size() > from ? line.substr(from, static_cast<std::size_t>(width)) : std::string());
    }
  }
  console::close(kReportFile);
  printer_page_step();
  s.strip_start += width - 2;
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
        if (settings.diskette_file_open &&
            !console::try_open_text(kReportFile, settings.report_file_name, console::TextMode::append))
          diskette_file_failed();
        break;
      case 4: erase_diskette_file(); break;
      default: break;
    }
  }
}

void open_diskette_file() {
  if (settings.diskette_file_open) return;
  if (!console::try_open_text(kReportFile, settings.report_file_name, console::TextMode::append)) {
    diskette_file_failed();
    return;
  }
  settings.diskette_file_open = true;
}

void close_diskette_file() {
  settings.diskette_file_open = false;
  console::close(kReportFile);
}

void erase_diskette_file() {
  console::close(kReportFile);
  if (!console::try_open_text(kReportFile, settings.report_file_name, console::TextMode::output)) {
    diskette_file_failed();
    return;
  }
  console::close(kReportFile);
  if (settings.diskette_file_open &&
      !console::try_open_text(kReportFile, settings.report_file_name, console::TextMode::append))
    diskette_file_failed();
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
  console::move_cursor(10, 29);
  console::set_colour(settings.text_colour + 16, settings.background_colour);
  console::write_line("Printing Diskette-File");
  console::set_colour(settings.text_colour, settings.background_colour);

  print_strips(settings.strip_width);

  console::move_cursor(10, 29);
  console::write(std::string(30, ' '));
}

void print_strips(int width) {
  if (width <= 80) {
    send_printer_codes(1);
    send_printer_codes(2);
  } else {
    send_printer_codes(3);
    send_printer_codes(4);
  }
  console::open_text(kReportFile, settings.report_file_name, console::TextMode::append);
  console::close(kReportFile);
  console::printer_width(255);

  StripPrinting strips;
  do {
    print_strip_pass(strips, width);
  } while (strips.more_passes);
}

}  // namespace charts
