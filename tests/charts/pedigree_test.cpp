// The pedigree chart: slot lines with their numbers, names and connectors, the date lines,
// the generations it takes and the chart width it sets.
#include "charts/charts/pedigree.h"

#include <algorithm>
#include <string>
#include <vector>

#include "charts/output/report.h"
#include "tests/support/chart_report_support.h"

namespace kinroll_test {
namespace {

using Lines = std::vector<std::string>;

// A generation takes 32 columns: a bar, a three-digit number, a blank and 27 characters of name
// and underscores. This one is the column left empty.
const std::string kBlanks32(32, ' ');
// The same width with a bar in front, for a line that crosses the connector between a father and a
// mother.
const std::string kConnector = "|" + std::string(31, ' ');

// Draws ancestors by slot: the selected person is slot 1, and the parents of slot n are 2n, the
// father, and 2n + 1, the mother. Lines run from the father's side through the person to the
// mother's side, so three generations come in the order 4, 2, 5, 1, 6, 3, 7.
class PedigreeTest : public ChartReportTest {
 protected:
  // Carl Berg (6) with both parents and three grandparents; the mother's mother is not recorded.
  void SetUp() override {
    ChartReportTest::SetUp();
    Database db;
    db.person("Sven Berg").born("02MAR1701").died("11JAN1770");
    db.person("Karin Nils", Sex::female).born("14FEB1705");
    db.person("Olof Lind");
    db.person("Erik Berg").parents(1, 2).born("12MAY1730");
    db.person("Anna Lind", Sex::female).parents(3, 0);
    db.person("Carl Berg").parents(4, 5).born("04JUL1776");
    db.write();
  }
  // Returns the chart without its title block. The default 6 is Carl Berg in the records of SetUp;
  // a test that writes other records has to pass its own number.
  Lines pedigree(const std::string& generations, int selected = 6) {
    charts::settings.generations = generations;
    return body_of(charts::run_pedigree_chart, selected);
  }
};

// Slot 1 is a bare bar, as the name stands in the title. Slot 7 has no person but keeps its number
// and line, so the shape of the chart does not depend on what is recorded.
TEST_F(PedigreeTest, ThreeGenerationsWithTitleBlock) {
  charts::settings.generations = "3";
  const Lines expected = {
      std::string(71, '=') + " 02-25-86",
      std::string(30, ' ') + "PEDIGREE of Carl Berg",
      std::string(80, '='),
      "",
      kBlanks32 + "|004 Sven Berg__________________",
      "|002 Erik Berg__________________|",
      kConnector + "|005 Karin Nils_________________",
      "|",
      kConnector + "|006 Olof Lind__________________",
      "|003 Anna Lind__________________|",
      kBlanks32 + "|007 ___________________________",
  };
  EXPECT_EQ(report_of(charts::run_pedigree_chart, 6), expected);
  EXPECT_EQ(charts::chart_width, 80);
}

TEST_F(PedigreeTest, OneAndTwoGenerations) {
  EXPECT_EQ(pedigree("1"), Lines{"|"});
  const Lines two = {"|002 Erik Berg__________________", "|", "|003 Anna Lind__________________"};
  EXPECT_EQ(pedigree("2"), two);
}

// For g generations there are 2^g - 1 lines, twice that with dates, and the longest has 32 * (g -
// 1) characters: 7 lines and 64 characters for 3. A value of 3.5 counts as 4, and 9 is held to 8,
// giving 255 lines and 224 characters. The chart width is 80 for 3 generations and 132 for the
// larger values here.
TEST_F(PedigreeTest, GenerationsSetLinesAndWidth) {
  struct Case {
    const char* generations;
    bool dates;
    std::size_t lines;
    int chart_width;
    std::size_t longest;  // on the Diskette-File, which drops the trailing blank
  };
  const Case cases[] = {
      {"3", false, 7, 80, 64},    {"3.5", false, 15, 132, 96}, {"4", false, 15, 132, 96},
      {"5", false, 31, 132, 128}, {"9", false, 255, 132, 224}, {"9", true, 510, 132, 224},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("generations ") + c.generations + (c.dates ? " with dates" : ""));
    // Each case starts from a fresh state, so the reset comes before the settings are made.
    charts::reset_charts_state();
    charts::settings.print_dates = c.dates;
    const Lines lines = pedigree(c.generations);
    EXPECT_EQ(lines.size(), c.lines);
    EXPECT_EQ(charts::chart_width, c.chart_width);
    std::size_t longest = 0;
    for (const auto& line : lines) longest = std::max(longest, line.size());
    EXPECT_EQ(longest, c.longest);
  }
}

TEST_F(PedigreeTest, EightGenerationsReachColumn225) {
  // Twelve is cut to eight generations. Slot 8 is at index 15 because the 1 + 2 + 4 + 8 slots of
  // his father's side come before him.
  const Lines lines = pedigree("12");
  ASSERT_EQ(lines.size(), 255u);
  // Line 1 is slot 128 in generation 7; the middle line the selected person; slot 255 is last.
  EXPECT_EQ(lines[0], std::string(6 * 32, ' ') + "|128 " + std::string(27, '_'));
  EXPECT_EQ(lines[127], "|");
  EXPECT_EQ(lines[254], std::string(6 * 32, ' ') + "|255 " + std::string(27, '_'));
  // Slot 8, the father's father's father, comes before his son and grandson have opened the
  // connectors of generations 1 and 2; his parents' connector runs past his line.
  EXPECT_EQ(lines[15], kBlanks32 + kBlanks32 + "|008 " + std::string(27, '_') + "|");
}

// Person numbers replace the slot numbers here; the layout stays the same.
TEST_F(PedigreeTest, IdsShowPersonNumbersAndZeroForTheUnrecorded) {
  charts::settings.print_ids = true;
  const Lines expected = {
      kBlanks32 + "|001 Sven Berg__________________",
      "|004 Erik Berg__________________|",
      kConnector + "|002 Karin Nils_________________",
      "|",
      kConnector + "|003 Olof Lind__________________",
      "|005 Anna Lind__________________|",
      kBlanks32 + "|000 ___________________________",
  };
  EXPECT_EQ(pedigree("3"), expected);
}

// The date line repeats the bars of its slot, with the closing bar again in column 33, so
// connectors run on unbroken. The selected person's second line is a bare bar too, although Carl's
// birth is recorded.
TEST_F(PedigreeTest, DatesFollowEveryLine) {
  charts::settings.print_dates = true;
  const Lines expected = {
      kBlanks32 + "|004 Sven Berg__________________",
      kBlanks32 + "|    b.02MAR1701 d.11JAN1770",
      "|002 Erik Berg__________________|",
      "|    b.12MAY1730 d.             |",
      kConnector + "|005 Karin Nils_________________",
      kConnector + "|    b.14FEB1705 d.",
      "|",
      "|",
      kConnector + "|006 Olof Lind__________________",
      kConnector + "|    b.          d.",
      "|003 Anna Lind__________________|",
      "|    b.          d.             |",
      kBlanks32 + "|007 ___________________________",
      kBlanks32 + "|    b.          d.",
  };
  EXPECT_EQ(pedigree("3"), expected);
}

TEST_F(PedigreeTest, FullNameFieldEndsInOneUnderscore) {
  // These records take the place of those from SetUp, so the child to select is now number 2.
  Database db;
  db.person("Maximilian Augustus Friedr");  // 26 characters, the whole name field
  db.person("Child").parents(1, 0);
  db.write();
  const Lines expected = {"|002 Maximilian Augustus Friedr_", "|", "|003 " + std::string(27, '_')};
  EXPECT_EQ(pedigree("2", 2), expected);
}

// Below one generation even the bar of the selected person is left out; 0.4 counts as none.
TEST_F(PedigreeTest, NoGenerationsWritesNoLines) {
  for (const char* generations : {"0", "-1", "0.4"}) {
    SCOPED_TRACE(generations);
    EXPECT_EQ(pedigree(generations), Lines{});
  }
}

}  // namespace
}  // namespace kinroll_test
