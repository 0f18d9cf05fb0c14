// For the chart tests: run a chart to its end with the Diskette-File open and the pause off,
// and read back what the Diskette-File received.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "charts/database/records.h"
#include "charts/shell/settings.h"
#include "console/console.h"
#include "tests/support/harness.h"

namespace kinroll_test {

class ChartReportTest : public KinrollTest {
 protected:
  // Runs `chart` for `selected` with the pause off and a fresh Diskette-File open; the Esc given
  // here ends the chart's closing pause (keys given before it answer earlier pauses). Without
  // `to_the_end` the run stops at that pause, with the chart still on the screen. Returns
  // every line the Diskette-File received.
  std::vector<std::string> report_of(void (*chart)(), int selected, bool to_the_end = true) {
    charts::settings.selected_person = selected;
    charts::settings.pause_at_bottom = false;
    std::filesystem::remove("KINROL.RPT");
    console::open_text(charts::kReportFile, "KINROL.RPT", console::TextMode::append);
    charts::settings.diskette_file_open = true;
    if (to_the_end) keys(Esc);
    EXPECT_TRUE(run(chart));
    EXPECT_TRUE(backend.keys.empty()) << "the chart did not reach its closing pause";
    console::close(charts::kReportFile);
    return file_lines("KINROL.RPT");
  }

  // The chart's lines after its title block (which ends with an empty line).
  std::vector<std::string> body_of(void (*chart)(), int selected) {
    const std::vector<std::string> lines = report_of(chart, selected);
    const std::size_t title_lines = charts::settings.print_dates ? 5 : 4;
    if (lines.size() < title_lines) {
      ADD_FAILURE() << "no title block";
      return {};
    }
    return {lines.begin() + static_cast<std::ptrdiff_t>(title_lines), lines.end()};
  }
};

}  // namespace kinroll_test
