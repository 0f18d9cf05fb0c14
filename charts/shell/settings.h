// The one record of the state of a charts run: file names, printer codes, colours, print
// options, Diskette-File state and the selections. Lives from start-up to the end.
#pragma once
#include <string>

namespace charts {

struct Settings {
  std::string db1_file_name = "KINROL.DB1";
  std::string db2_file_name = "KINROL.DB2";
  std::string db4_file_name = "KINROL.DB4";
  std::string report_file_name = "KINROL.RPT";
  std::string printer_codes;
  int text_colour = 7;
  int title_colour = 7;
  int background_colour = 0;
  int highlight_colour = 0;
  int highlight_background = 7;
  bool printer_reports = false;
  bool print_ids = false;
  bool print_dates = false;
  bool print_notes = false;
  bool pause_at_bottom = true;
  std::string generations = "4";
  bool diskette_file_open = false;
  int strip_width = 80;
  std::string strip_width_text = "80";
  int selected_person = 0;
  std::string name_text;
  int second_person = 0;
  std::string second_name_text;
  bool scan_mode = false;
  bool blank_line_next = true;
};

extern Settings settings;

// Puts every piece of the charts program's state back to its start value: the settings, the
// menu table, the person table, the report state and the console. Called at program start
// and first by every test.
void reset_charts_state();

}  // namespace charts
