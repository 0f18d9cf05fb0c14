// The charts program steered through its menus for one chart request, with the Diskette-File
// open and WAITING NO: the reference that every way of making a chart without the menus
// must match byte for byte.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "tests/support/harness.h"

namespace kinroll_test {

// A request written compactly for tables of cases: `settings` holds a letter for each setting
// that is on: d DATES, i IDS, n NOTES, p PRINTER.
charts::ChartRequest chart_request(charts::ChartKind kind, int person, const std::string& generations = "4",
                                   const std::string& settings = "", int second_person = 0,
                                   const std::string& scan_text = "");

// Copies the data base files and KINROL.OPT of `from` into the current directory.
void copy_data_base(const std::filesystem::path& from);

class MenuRunTest : public KinrollTest {
 protected:
  // Starts the program afresh, makes the chart of `request` through the menus (SELECT by
  // person number) and returns the lines the Diskette-File received; KINROL.RPT is removed
  // again, so the folder holds only the data base afterwards.
  std::vector<std::string> menu_chart(const charts::ChartRequest& request);

 private:
  void menu_keys(const charts::ChartRequest& request);
  void select_by_number(int person);
};

}  // namespace kinroll_test
