// The ancestors chart: the recorded ancestors in pedigree order under the generation ruler,
// indented 8 columns per generation, up to 11 generations.
#include "charts/charts/ancestors.h"

#include <string>
#include <vector>

#include "charts/output/report.h"
#include "tests/support/chart_report_support.h"

namespace kinroll_test {
namespace {

using Lines = std::vector<std::string>;

// Each generation adds seven blanks and a bar, so the result is 8 * generation + 1 characters
// long: indent(2) is 17, and the name after it starts in column 18.
std::string indent(int generation) {
  std::string marks = "|";
  for (int j = 0; j < generation; ++j) marks += "       |";
  return marks;
}

class AncestorsTest : public ChartReportTest {
 protected:
  // Only the generations and the person are set here; dates and IDs must be switched on before the
  // call.
  Lines ancestors(const std::string& generations, int selected) {
    charts::settings.generations = generations;
    return body_of(charts::run_ancestors_chart, selected);
  }
};

// Carl Berg (6) with both parents and three grandparents; the mother's mother is not recorded.
void write_berg_family() {
  // Persons are numbered from 1 in the order they are added, and parents() names them by that
  // number, with 0 for a parent not recorded. Moving a line changes the family.
  Database db;
  db.person("Sven Berg").born("02MAR1701").died("11JAN1770");
  db.person("Karin Nils", Sex::female);
  db.person("Olof Lind");
  db.person("Erik Berg").parents(1, 2).born("12MAY1730");
  db.person("Anna Lind", Sex::female).parents(3, 0);
  db.person("Carl Berg").parents(4, 5);
  db.write();
}

TEST_F(AncestorsTest, ThreeGenerationsWithTitleBlock) {
  write_berg_family();
  charts::settings.generations = "3";
  // A father's line stands above his child's and a mother's below it, at each level. Anna's mother
  // is missing and simply has no line, so the chart ends with Anna.
  const Lines expected = {
      std::string(71, '=') + " 02-25-86",
      std::string(29, ' ') + "ANCESTORS of Carl Berg",
      std::string(80, '='),
      "",
      "                Grand",
      "Person  Parents Parents",
      "|-------+-------+-------",
      "|       |       |Sven Berg",
      "|       |Erik Berg",
      "|       |       |Karin Nils",
      "|Carl Berg",
      "|       |       |Olof Lind",
      "|       |Anna Lind",
  };
  EXPECT_EQ(report_of(charts::run_ancestors_chart, 6), expected);
  EXPECT_EQ(charts::chart_width, 80);
}

TEST_F(AncestorsTest, FewGenerations) {
  write_berg_family();
  struct Case {
    const char* generations;
    int selected;
    Lines expected;
  };
  const Case cases[] = {
      {"1", 6, {"Person", "|-------", "|Carl Berg"}},
      {"2", 6, {"Person  Parents", "|-------+-------", "|       |Erik Berg", "|Carl Berg", "|       |Anna Lind"}},
      {"2", 1, {"Person  Parents", "|-------+-------", "|Sven Berg"}},
      // Nothing to show: the ruler cut to no width, and no person line.
      {"0", 6, {"", ""}},
      {"-1", 6, {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("generations ") + c.generations + ", person " + std::to_string(c.selected));
    // State left by the case before must not decide this one.
    charts::reset_charts_state();
    EXPECT_EQ(ancestors(c.generations, c.selected), c.expected);
  }
}

TEST_F(AncestorsTest, LifeYearsAndIdsEndEveryLine) {
  write_berg_family();
  charts::settings.print_dates = true;
  charts::settings.print_ids = true;
  // A missing year keeps its four blanks, so Carl and Anna, who have no dates at all, still get
  // the brackets with the dash.
  const Lines expected = {
      "Person  Parents",
      "|-------+-------",
      "|       |Erik Berg (1730-    )  (ID=4)",
      "|Carl Berg (    -    )  (ID=6)",
      "|       |Anna Lind (    -    )  (ID=5)",
  };
  EXPECT_EQ(ancestors("2", 6), expected);
}

TEST_F(AncestorsTest, AncestorOnBothSidesIsListedTwice) {
  Database db;
  db.person("Per Holm");
  db.person("Ida Sand", Sex::female);
  db.person("Eva Rask", Sex::female);
  db.person("Nils Holm").parents(1, 2);
  db.person("Maria Holm", Sex::female).parents(1, 3);
  db.person("Jon Holm").parents(4, 5);
  db.write();
  // Per Holm (1) is the father of both Nils (4) and Maria (5). He fills a place in the pedigree on
  // either side, and the chart must not drop the second one as a duplicate.
  const Lines expected = {
      "                Grand",
      "Person  Parents Parents",
      "|-------+-------+-------",
      "|       |       |Per Holm",
      "|       |Nils Holm",
      "|       |       |Ida Sand",
      "|Jon Holm",
      "|       |       |Per Holm",
      "|       |Maria Holm",
      "|       |       |Eva Rask",
  };
  EXPECT_EQ(ancestors("3", 6), expected);
}

// A line of fathers twelve generations deep: person 1 is the 11th generation above person 12.
void write_line_of_fathers() {
  Database db;
  db.person("Adam Forbear");
  // Father n gets person number n, so a name in the report tells which record it came from.
  for (int n = 2; n <= 12; ++n) db.person("Father " + std::to_string(n)).father(n - 1);
  db.write();
}

TEST_F(AncestorsTest, ElevenGenerationsAtMost) {
  write_line_of_fathers();
  Lines expected = {
      std::string(24, ' ') + "Great   GG      GGG     GGGG    GGGGG   GGGGGG  GGGGGGG",
      std::string(16, ' ') + "Grand   Grand   Grand   Grand   Grand   Grand   Grand   Grand",
      "Person  Parents Parents Parents Parents Parents Parents Parents Parents Parents",
      "|-------+-------+-------+-------+-------+-------+-------+-------+-------+-------",
  };
  // Generation 10 is person 2, whose name starts in column 82; Adam is not reached.
  for (int n = 2; n <= 12; ++n) expected.push_back(indent(12 - n) + "Father " + std::to_string(n));
  // Twelve generations are asked for and eleven come out, in the ruler as in the lines. The
  // fathers stand above their children, so the oldest one shown comes first.
  EXPECT_EQ(ancestors("12", 12), expected);
}

TEST_F(AncestorsTest, ScreenShowsOnlyTheFirst80Columns) {
  write_line_of_fathers();
  charts::settings.generations = "11";
  const Lines lines = report_of(charts::run_ancestors_chart, 12, false);
  // Title block, ruler and persons make 4 + 4 + 11 lines. The count is asserted because lines[8]
  // is read next.
  ASSERT_EQ(lines.size(), 4u + 4u + 11u);
  EXPECT_EQ(lines[8], indent(10) + "Father 2");
  // Rows 1-4 title block, 5-8 ruler, 9 generation 10, 10 generation 9.
  EXPECT_EQ(screen_row(8), "|-------+-------+-------+-------+-------+-------+-------+-------+-------+-------");
  // indent(9) takes 73 of the 80 columns. The seven left hold blanks only, as the bar of
  // generation 10 would stand in column 81.
  EXPECT_EQ(screen_row(9), indent(9) + "       ");
  // The same seven columns hold the start of "Father 3" here, whose number is cut off.
  EXPECT_EQ(screen_row(10), indent(9) + "Father ");
}

}  // namespace
}  // namespace kinroll_test
