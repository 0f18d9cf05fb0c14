// Key scripts that make one chart through the menus, as a user would.
#include "tests/cli/menu_run.h"

#include "charts/shell/settings.h"

namespace kinroll_test {

namespace fs = std::filesystem;

// Turns a chart request into the keys a user would type and runs the charts program on them.
// menu_chart resets the program, queues the script that menu_keys builds, and returns the lines of
// the report once the program has ended. The script depends on each menu's letters and order, so a
// change to a menu has to be followed here. In a request's settings the letters may stand in any
// order: "nd" turns on notes and dates.
charts::ChartRequest chart_request(charts::ChartKind kind, int person, const std::string& generations,
                                   const std::string& settings, int second_person, const std::string& scan_text) {
  charts::ChartRequest r;
  r.kind = kind;
  r.person = person;
  r.second_person = second_person;
  r.scan_text = scan_text;
  r.generations = generations;
  r.dates = settings.find('d') != std::string::npos;
  r.ids = settings.find('i') != std::string::npos;
  r.notes = settings.find('n') != std::string::npos;
  r.printer = settings.find('p') != std::string::npos;
  return r;
}

void copy_data_base(const fs::path& from) {
  for (const char* name : {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4"})
    fs::copy_file(from / name, name, fs::copy_options::overwrite_existing);
}

void MenuRunTest::select_by_number(int person) { keys("s", std::to_string(person), Enter, Space); }

void MenuRunTest::menu_keys(const charts::ChartRequest& r) {
  using charts::ChartKind;
  // OPTIONS: DISKETTE OPEN, WAITING NO, and PRINTER YES when asked for.
  keys("o", "d", "o", Esc, "w", "n");
  if (r.printer) keys("p", "y");
  keys(Esc);
  switch (r.kind) {
    case ChartKind::pedigree:
    case ChartKind::descendants:
    case ChartKind::ancestors:
      keys(r.kind == ChartKind::pedigree ? "p" : r.kind == ChartKind::descendants ? "d" : "a");
      select_by_number(r.person);
      // The field holds "4": typing overwrites it from the start.
      if (r.generations != "4") keys("g", r.generations, Enter);
      if (r.dates) keys("d", "y");
      if (r.ids) keys("i", "y");
      if (r.notes) keys("n", "y");
      break;
    case ChartKind::family:
      keys("f");
      select_by_number(r.person);
      // NOTES is the only setting typed for a family chart; generations, dates and ids in the
      // request have no effect here.
      if (r.notes) keys("n", "y");
      break;
    case ChartKind::relations:
      keys("r", "s", "1", std::to_string(r.person), Enter, Space, "2", std::to_string(r.second_person), Enter,
           Space, Esc);
      break;
    case ChartKind::scan:
      keys("s", "s", r.scan_text, Enter);
      break;
  }
  // RUN, the chart's closing pause, back to the main menu.
  keys("r", Esc, Esc);
}

std::vector<std::string> MenuRunTest::menu_chart(const charts::ChartRequest& request) {
  console::install_backend(&backend);
  charts::reset_charts_state();
  // A key left from an earlier run would shift the whole script.
  backend.keys.clear();
  menu_keys(request);
  EXPECT_TRUE(start_charts()) << "the program ended: " << (ended ? ended->message : "");
  // Unread keys mean that the script and the menus got out of step, even if a chart was made.
  EXPECT_TRUE(backend.keys.empty()) << backend.keys.size() << " keys were not read";
  // Shows that the WAITING NO keys reached their setting.
  EXPECT_EQ(charts::settings.pause_at_bottom, false);
  console::shutdown_devices();
  std::vector<std::string> lines = file_lines("KINROL.RPT");
  fs::remove("KINROL.RPT");
  return lines;
}

}  // namespace kinroll_test
