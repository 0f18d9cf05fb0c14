// The names scan: every person whose name holds the text, each individual once.
#include "charts/charts/names_scan.h"
#include "charts/database/person_table.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "tests/support/chart_report_support.h"
#include "tests/support/frame_support.h"

namespace {

using namespace kinroll_test;
using charts::settings;

// Builds the full expected report: the title block, then the names from column 28 on. The title is
// centred with an odd remainder rounded up; for "Smith" it has 24 characters and gets (80 - 24 +
// 1) / 2 = 28 blanks.
std::vector<std::string> listed(const std::vector<std::string>& names, const std::string& text) {
  std::vector<std::string> lines = {std::string(71, '=') + " 02-25-86", "",
                                    std::string(80, '='), ""};
  const std::string title = "NAMES Containing '" + text + "'";
  lines[1] = std::string((80 - title.size() + 1) / 2, ' ') + title;
  for (const auto& n : names) lines.push_back(std::string(27, ' ') + n);
  return lines;
}

// Scans seven records that tell namesakes from repeated records: two different men called John
// Smith, and Ann Smith with a principal record and two additional marriages, one directly behind
// it and one further on.
class NamesScanTest : public ChartReportTest {
 protected:
  void SetUp() override {
    ChartReportTest::SetUp();
    write_options_file();
    load_options();
    charts::load_menu_table();
    Database db;
    db.person("John Smith");                       // 1
    db.person("Mary Smith", Sex::female);          // 2
    db.person("John Smith");                       // 3: another John, a principal record
    db.person("Ann Smith", Sex::female).spouse(1);  // 4
    db.additional_marriage(4, 3);                  // 5: behind its principal record
    db.person("Bob Jones");                        // 6
    db.additional_marriage(4, 6);                  // 7: not behind its principal record
    db.write();
    // The table has to be loaded before the first scan; without it the run would only load it and
    // ask for SELECT, as the first-run test below shows.
    ASSERT_TRUE(run([] { charts::load_person_table(); }));
  }
  std::vector<std::string> scan(const std::string& text) {
    settings.name_text = text;
    return report_of(charts::run_names_scan, 0);
  }
};

// Both Johns are listed, being separate persons. Of Ann's three records, 4 and 7 are listed and 5
// is left out: only the additional marriage directly behind its principal record is dropped, and
// Bob's record stands between 4 and 7.
TEST_F(NamesScanTest, ListsMatchingNamesInNumberOrderOnce) {
  EXPECT_EQ(scan("Smith"), listed({"John Smith", "Mary Smith", "John Smith", "Ann Smith", "Ann Smith"}, "Smith"));
  EXPECT_EQ(scan(""), listed({"John Smith", "Mary Smith", "John Smith", "Ann Smith", "Bob Jones", "Ann Smith"}, ""));
}

// The last argument false leaves the run at its pause, so that the prompt in row 25 can still be
// read.
TEST_F(NamesScanTest, TheTextIsMatchedWithItsCapitalsAndNoMatchGivesTheTitleAndThePause) {
  settings.name_text = "smith";
  EXPECT_EQ(report_of(charts::run_names_scan, 0, false), listed({}, "smith"));
  EXPECT_EQ(screen_row(25), "Press [Esc] to continue" + std::string(57, ' '));
}

TEST_F(NamesScanTest, TheScanEndsWithThePauseAndAClearScreenWithoutANotePad) {
  printer_on();
  // Notes are switched on to show that the scan ignores them: neither the report nor the printout
  // gains a note pad block.
  settings.print_notes = true;
  settings.name_text = "Bob";
  const std::vector<std::string> expected = listed({"Bob Jones"}, "Bob");
  EXPECT_EQ(report_of(charts::run_names_scan, 0), expected);
  // The printer gets the title block's page step and groups 1 and 2, but no chart end: the
  // SCAN menu gives that after the scan.
  std::string printed = "\r\n\x1b\x40\x12";
  // Lines go to the printer at their own length, not filled up to 80 columns.
  for (const auto& line : expected) printed += line + "\r\n";
  EXPECT_EQ(printer_bytes(), printed);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen_row(r), std::string(80, ' ')) << "row " << r;
  EXPECT_EQ(cell(1, 1).attr, attr(kText, kBackground));
  EXPECT_EQ(console::screen().border(), kBackground);
}

// Kept apart from NamesScanTest because that fixture loads the person table in SetUp, which would
// hide the first run.
class NamesScanFirstRunTest : public ChartReportTest {};

TEST_F(NamesScanFirstRunTest, TheFirstRunOnlyLoadsTheTableAndAsksForSelect) {
  write_options_file();
  load_options();
  charts::load_menu_table();
  Database db;
  db.person("John Smith");
  db.write();
  settings.name_text = "John";
  EXPECT_EQ(report_of(charts::run_names_scan, 0, false), std::vector<std::string>{});
  EXPECT_EQ(charts::person_count, 1);
  EXPECT_EQ(screen_row(25), "Use SELECT option before RUN ... Press [Esc] to continue" + std::string(24, ' '));
  // The same call now lists the name, since the table loaded by the refused run is still in
  // memory.
  EXPECT_EQ(report_of(charts::run_names_scan, 0), listed({"John Smith"}, "John"));
}

}  // namespace
