// A real chart run through the menus, as the user meets report output: the pause at the
// bottom of each screen with WAITING on, and the same chart on the Diskette-File opened
// with OPTIONS DISKETTE OPEN and on the printer turned on with OPTIONS PRINTER YES.
#include <filesystem>
#include <string>
#include <vector>

#include "charts/shell/settings.h"
#include "tests/support/frame_support.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

const std::string kDateRule = std::string(71, '=') + " 02-25-86";
const std::string kRule(80, '=');
const std::string kBlanks32(32, ' ');
const std::string kConnector = "|" + std::string(31, ' ');

class ChartOutputTest : public KinrollTest {
 protected:
  // Carl Berg (6) with both parents and three grandparents; the mother's mother is not recorded.
  void SetUp() override {
    KinrollTest::SetUp();
    write_options_file();
    Database db;
    db.person("Sven Berg");
    db.person("Karin Nils", Sex::female);
    db.person("Olof Lind");
    db.person("Erik Berg").parents(1, 2);
    db.person("Anna Lind", Sex::female).parents(3, 0);
    db.person("Carl Berg").parents(4, 5);
    db.write();
  }

  // From the main menu: OPTIONS DISKETTE OPEN, back to the main menu.
  void open_the_diskette_file() { keys("o", "d", "o", Esc, Esc); }
  // From the main menu: PEDIGREE, SELECT Carl Berg, GENERATIONS typed over the "4", RUN.
  void run_pedigree_of_carl(const std::string& generations) {
    keys("p", "s", "Carl", Enter, Space, "g", generations, Enter, "r");
  }

  std::vector<std::string> rows(int from, int to) const {
    std::vector<std::string> r;
    for (int row = from; row <= to; ++row) r.push_back(screen_row(row));
    return r;
  }
  // Report lines as the screen shows them, one row each.
  static std::vector<std::string> as_rows(std::vector<std::string>::const_iterator from,
                                          std::vector<std::string>::const_iterator to) {
    std::vector<std::string> r;
    for (auto line = from; line != to; ++line) r.push_back(row80(*line));
    return r;
  }
};

// A pedigree of 5 generations is 35 report lines: the title block's 4 and 31 slot lines.
TEST_F(ChartOutputTest, WithWaitingOnEachScreenShows23ReportLinesThenPauses) {
  // To the first pause: rows 1-23 hold lines 1-23; the 24th line waits unwritten.
  open_the_diskette_file();
  run_pedigree_of_carl("5");
  ASSERT_TRUE(start_charts());
  const std::vector<std::string> first_screen = file_lines("KINROL.RPT");
  ASSERT_EQ(first_screen.size(), 23u) << "the line that meets the pause is not yet written anywhere";
  EXPECT_EQ(rows(1, 23), as_rows(first_screen.begin(), first_screen.end()));
  EXPECT_EQ(screen_row(24), row80(""));
  EXPECT_EQ(screen_row(25), row80("[WAITING] ... Press [Esc] to continue"));
  EXPECT_EQ(backend.bell_times.size(), 1u);

  // Esc there: a new screen begins with line 24, and the rest of the chart fills rows 1-12
  // before the chart's own closing pause.
  charts::reset_charts_state();
  std::filesystem::remove("KINROL.RPT");
  backend.bell_times.clear();
  open_the_diskette_file();
  run_pedigree_of_carl("5");
  keys(Esc);
  ASSERT_TRUE(start_charts());
  const std::vector<std::string> chart = file_lines("KINROL.RPT");
  ASSERT_EQ(chart.size(), 35u);
  EXPECT_EQ(chart.front(), kDateRule);
  EXPECT_EQ(chart.back(), std::string(3 * 32, ' ') + "|031 " + std::string(27, '_'));
  EXPECT_EQ(std::vector<std::string>(chart.begin(), chart.begin() + 23), first_screen);
  EXPECT_EQ(rows(1, 12), as_rows(chart.begin() + 23, chart.end()));
  EXPECT_EQ(rows(13, 24), std::vector<std::string>(12, row80("")));
  EXPECT_EQ(screen_row(25), row80("Press [Esc] to continue"));
  EXPECT_EQ(backend.bell_times.size(), 1u) << "12 lines on the second screen take no pause";
}

TEST_F(ChartOutputTest, WithWaitingOffTheChartScrollsWithoutAPause) {
  keys("o", "w", "n", Esc);
  open_the_diskette_file();
  run_pedigree_of_carl("5");
  ASSERT_TRUE(start_charts());
  const std::vector<std::string> chart = file_lines("KINROL.RPT");
  ASSERT_EQ(chart.size(), 35u);
  // The last 23 lines above an empty row 24, and the chart's closing pause.
  EXPECT_EQ(rows(1, 23), as_rows(chart.begin() + 12, chart.end()));
  EXPECT_EQ(screen_row(24), row80(""));
  EXPECT_EQ(screen_row(25), row80("Press [Esc] to continue"));
  EXPECT_TRUE(backend.bell_times.empty());
}

TEST_F(ChartOutputTest, TheDisketteFileAndThePrinterReceiveTheChartRunThroughTheMenus) {
  open_the_diskette_file();
  keys("o", "p", "y", Esc);
  run_pedigree_of_carl("3");
  keys(Esc);  // the chart's closing pause
  ASSERT_TRUE(start_charts());

  const std::vector<std::string> chart = {
      kDateRule,
      std::string(30, ' ') + "PEDIGREE of Carl Berg",
      kRule,
      "",
      kBlanks32 + "|004 Sven Berg__________________",
      "|002 Erik Berg__________________|",
      kConnector + "|005 Karin Nils_________________",
      "|",
      kConnector + "|006 Olof Lind__________________",
      "|003 Anna Lind__________________|",
      kBlanks32 + "|007 ___________________________",
  };
  EXPECT_EQ(file_lines("KINROL.RPT"), chart);

  // The printer: the page step (an empty line) and groups 1 and 2 before the title block,
  // every line with its trailing blank, and group 5 as the chart's end.
  std::vector<std::string> printed = {"", "\x1b\x40\x12" + kDateRule};
  for (std::size_t i = 1; i < chart.size(); ++i) printed.push_back(chart[i]);
  for (std::size_t i : {4u, 6u, 8u, 10u}) printed[i + 1] += " ";
  printed.push_back("\x0c");
  EXPECT_EQ(printed_lines(), printed);
}

}  // namespace
}  // namespace kinroll_test
