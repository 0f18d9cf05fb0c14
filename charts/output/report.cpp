// Every chart line passes through here once: the printer and the Diskette-File get each line
// exactly once, whatever the screen's paging does with it.
#include "charts/output/report.h"

#include <algorithm>
#include <cstddef>

#include "charts/database/records.h"
#include "charts/interaction/messages.h"
#include "charts/output/device_failures.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace charts {

int chart_width = 80;
ReportSink report_sink;
NamedReportSink named_report_sink;

namespace {

constexpr int kPauseRow = 24;
constexpr int kMessageRow = 25;
constexpr std::size_t kScreenWidth = 80;

// The pause comes before the line is shown, so the line that finds the cursor at row 24
// becomes the first line of the new screen: 23 report lines to a screen.
void pause_at_bottom_of_screen() {
  console::move_cursor(kMessageRow, 1);
  console::set_colour(settings.title_colour, settings.background_colour);
  console::write("[WAITING] ... ");
  console::set_colour(settings.text_colour, settings.background_colour);
  console::set_border(settings.background_colour);
  console::beep(1000, 1);
  wait_for_escape();
  console::clear_screen();
}

// A line of one character is kept as it is, even a single blank.
std::string without_trailing_blanks(const std::string& text) {
  if (text.size() <= 1) return text;
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// The names marked in the line being made.
std::vector<NameMark> marked_names;

}  // namespace

void mark_person_name(int person, std::size_t column, const std::string& name) {
  if (!named_report_sink || person == 0) return;
  const std::size_t last = name.find_last_not_of(' ');
  if (last == std::string::npos) return;
  marked_names.push_back(NameMark{person, column, last + 1});
}

void write_report_line(const std::string& text) {
  // A chart that computes for long still ends at once on an end signal.
  console::end_if_signalled();
  if (console::cursor_row() >= kPauseRow && settings.pause_at_bottom) pause_at_bottom_of_screen();

  if (settings.printer_reports) {
    const std::size_t width = static_cast<std::size_t>(std::max(chart_width, 0));
    console::print_line(text.substr(0, std::min(width, text.size())));
    printer_failed();
  }

  if (settings.diskette_file_open || report_sink || named_report_sink) {
    const std::string line = without_trailing_blanks(text);
    if (settings.diskette_file_open && !console::write_text_line(kReportFile, line)) diskette_file_failed();
    if (report_sink) report_sink(line);
    if (named_report_sink) {
      // A name the line's end cut off is marked only as far as the line goes.
      std::erase_if(marked_names, [&line](const NameMark& mark) { return mark.column >= line.size(); });
      for (NameMark& mark : marked_names) mark.length = std::min(mark.length, line.size() - mark.column);
      named_report_sink(line, marked_names);
    }
  }
  marked_names.clear();

  std::string shown = text.substr(0, std::min(kScreenWidth, text.size()));
  shown.resize(kScreenWidth, ' ');
  console::write(shown);
}

void reset_report_state() {
  chart_width = 80;
  report_sink = nullptr;
  named_report_sink = nullptr;
  marked_names.clear();
}

}  // namespace charts
