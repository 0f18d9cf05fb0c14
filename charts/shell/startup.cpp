// Start-up: the options file KINROL.OPT (read only), colours, banner, printer groups.
#include "charts/shell/startup.h"

#include "charts/shell/command_loop.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "console/console.h"
#include "console/printer.h"

namespace charts {
namespace {

constexpr int kOptionsFile = 1;
constexpr int kOptionsRecordLength = 80;

// A drive character of blank gives the bare name; any other character stands before ":".
std::string file_name(char drive, const std::string& extension) {
  const std::string name = "KINROL." + extension;
  return drive == ' ' ? name : std::string(1, drive) + ":" + name;
}

int colour_field(const std::string& record, int position) {
  return console::whole(console::number_of(record.substr(static_cast<std::size_t>(position - 1), 2)));
}

// The next occurrence of c after position p (1-based), 0 when there is none.
std::size_t next_after(const std::string& text, char c, std::size_t p) {
  const std::size_t found = text.find(c, p);
  return found == std::string::npos ? 0 : found + 1;
}

void show_options_failure() {
  console::move_cursor(3, 1);
  console::write("ERROR ...");
  console::move_cursor(4, 1);
  console::write("Invalid and/or missing KINROL.OPT file - Unable to continue");
  console::move_cursor(10, 1);
}

bool has_digit(const std::string& field) {
  return field.find_first_of("0123456789") != std::string::npos;
}

// Text in the background's own colour cannot be seen: the program would seem to hang on a
// blank screen. Such colours come from a record 3 that is cut off, blank or not numbers.
std::string invisible_colours_reason() {
  const bool text_hidden = settings.text_colour == settings.background_colour;
  const bool title_hidden = settings.title_colour == settings.background_colour;
  if (!text_hidden && !title_hidden) return "";
  const std::string record = "KINROL.OPT: record 3, the screen colours, ";
  console::open_records(kOptionsFile, "KINROL.OPT", kOptionsRecordLength);
  const long length = console::file_length(kOptionsFile);
  const std::string colours = console::read_record(kOptionsFile, 3);
  console::close(kOptionsFile);
  if (length <= 2 * kOptionsRecordLength) return record + "is missing";
  for (const int position : {1, 4, 7})
    if (!has_digit(colours.substr(static_cast<std::size_t>(position - 1), 2))) return record + "is unreadable";
  return record + "gives the " + (text_hidden ? "text" : "title") + " the background colour " +
         std::to_string(settings.background_colour);
}

}  // namespace

bool read_options_file(const std::string& options_file) {
  console::open_records(kOptionsFile, options_file, kOptionsRecordLength);
  const bool empty = console::file_length(kOptionsFile) == 0;
  const std::string first = console::read_record(kOptionsFile, 1);
  if (empty || first.find("3.") == std::string::npos) {
    show_options_failure();
    console::close_all();
    return false;
  }
  const OptionFileNames names = option_file_names(first);
  settings.db1_file_name = names.db1;
  settings.db2_file_name = names.db2;
  settings.db4_file_name = names.db4;
  settings.report_file_name = names.report;
  console::keep_printer_off({settings.db1_file_name, settings.db2_file_name, settings.db4_file_name, options_file,
                             settings.report_file_name});
  settings.printer_codes = console::read_record(kOptionsFile, 2);
  settings.strip_width_text = "80";
  settings.strip_width = 80;
  settings.blank_line_next = true;
  const std::string colours = console::read_record(kOptionsFile, 3);
  console::close_all();
  settings.text_colour = colour_field(colours, 1);
  settings.title_colour = colour_field(colours, 4);
  settings.background_colour = colour_field(colours, 7);
  settings.highlight_colour = colour_field(colours, 10);
  settings.highlight_background = colour_field(colours, 13);
  return true;
}

OptionFileNames option_file_names(const std::string& first_record) {
  std::string record = first_record;
  record.resize(kOptionsRecordLength, ' ');
  return {file_name(record[2], "DB1"), file_name(record[4], "DB2"), file_name(record[8], "DB4"),
          file_name(record[10], "RPT")};
}

void start_charts() {
  open_screen();
  load_menu_table();
  command_loop();
}

void open_screen() {
  // A wrong date would reach every chart heading, so it stops the program before anything.
  if (const std::string problem = console::today_setting_problem(); !problem.empty())
    throw console::ProgramEnd{1, problem, ""};
  console::set_width(80);
  // The screen is gone once the terminal is restored, so the reason is said again there.
  const std::string failure = "ERROR ... Invalid and/or missing KINROL.OPT file - Unable to continue";
  if (!read_options_file()) {
    console::shutdown_devices();
    throw console::ProgramEnd{1, failure, ""};
  }
  if (const std::string reason = invisible_colours_reason(); !reason.empty()) {
    show_options_failure();
    console::shutdown_devices();
    throw console::ProgramEnd{1, failure + "\n" + reason, ""};
  }
  console::show_cursor(false);
  console::set_colour(settings.text_colour, settings.background_colour);
  console::set_border(settings.background_colour);
  console::clear_screen();
  draw_banner();
}

void draw_banner() {
  console::set_colour(settings.title_colour, settings.background_colour);
  console::move_cursor(1, 1);
  console::write("Kinroll");
  console::move_cursor(2, 1);
  console::write(std::string(71, '-') + " Ver 3.02");
  console::move_cursor(5, 1);
  console::write(std::string(80, '='));
  console::set_colour(settings.text_colour, settings.background_colour);
}

void send_printer_codes(int n) {
  const std::string& codes = settings.printer_codes;
  std::size_t p = 0;
  for (int i = 1; i < n; ++i) p = next_after(codes, '/', p);
  const std::size_t e = next_after(codes, '/', p);
  std::string raw;
  for (;;) {
    const std::string field = p < codes.size() ? codes.substr(p, 3) : std::string();
    const int code = console::whole(console::number_of(field));
    // A code outside 0-255 has no character; the rest of the group still goes out.
    if (code >= 0 && code <= 255) raw.push_back(static_cast<char>(code));
    p = next_after(codes, ',', p);
    if (p == 0 || e <= p) break;
  }
  console::print_text(raw);
}

void printer_page_step() {
  if (settings.blank_line_next) {
    console::print_line("");
    settings.blank_line_next = false;
  } else {
    settings.blank_line_next = true;
    send_printer_codes(5);
  }
}

}  // namespace charts
