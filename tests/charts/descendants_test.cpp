// The descendants chart: depth first from the root, children in ascending number, further
// marriages after the first at the same indentation, the depth limit, and damaged links.
#include "charts/charts/descendants.h"

#include <string>
#include <vector>

#include "charts/output/report.h"
#include "tests/support/chart_report_support.h"
#include "tests/support/joined_descent.h"

namespace kinroll_test {
namespace {

using Lines = std::vector<std::string>;

class DescendantsTest : public ChartReportTest {
 protected:
  Lines descendants(const std::string& generations, int selected) {
    charts::settings.generations = generations;
    return body_of(charts::run_descendants_chart, selected);
  }
};

// Hans Berg (1) and his additional marriage record (2); children A = Anna (5) and B = Bo (6)
// of the first marriage, C = Carl (7) child of Anna, D = Dag (8) child of Carl, and
// E = Eva (9) child of the second marriage.
void write_two_marriages() {
  Database db;
  db.person("Hans Berg").spouse(3);
  db.person("Hans Berg").spouse(4).additional_of(1);
  db.person("Greta Holm", Sex::female).spouse(1);
  db.person("Lena Ek", Sex::female).spouse(2);
  db.person("Anna Berg", Sex::female).parents(1, 3);
  db.person("Bo Berg").parents(1, 3);
  db.person("Carl Berg").parents(0, 5);
  db.person("Dag Berg").parents(7, 0);
  db.person("Eva Berg", Sex::female).parents(2, 4);
  db.write();
}

const Lines kThreeRuler = {"                Grand", "Person  Child   Child", "|-------+-------+-------"};

TEST_F(DescendantsTest, TwoMarriagesWithTitleBlock) {
  write_two_marriages();
  charts::settings.generations = "4";
  const Lines expected = {
      std::string(71, '=') + " 02-25-86",
      std::string(28, ' ') + "DESCENDANTS of Hans Berg",
      std::string(80, '='),
      "",
      std::string(24, ' ') + "Great",
      "                Grand   Grand",
      "Person  Child   Child   Child",
      "|-------+-------+-------+-------",
      "|Hans Berg",
      "|       |Anna Berg",
      "|       |       |Carl Berg",
      "|       |       |       |Dag Berg",
      "|       |Bo Berg",
      "|       |Eva Berg",
  };
  EXPECT_EQ(report_of(charts::run_descendants_chart, 1), expected);
  EXPECT_EQ(charts::chart_width, 80);
}

TEST_F(DescendantsTest, DepthLimitAndSelectedRecord) {
  write_two_marriages();
  struct Case {
    const char* generations;
    int selected;
    Lines expected;
  };
  const Case cases[] = {
      {"1", 1, {"Person", "|-------", "|Hans Berg"}},
      {"3", 1, {"                Grand", "Person  Child   Child", "|-------+-------+-------", "|Hans Berg",
                "|       |Anna Berg", "|       |       |Carl Berg", "|       |Bo Berg", "|       |Eva Berg"}},
      // The limit is the value itself: 2.6 shows two generations under a ruler of three.
      {"2.6", 1, {"                Grand", "Person  Child   Child", "|-------+-------+-------", "|Hans Berg",
                  "|       |Anna Berg", "|       |Bo Berg", "|       |Eva Berg"}},
      // The additional marriage record leads to the principal record and all marriages.
      {"2", 2, {"Person  Child", "|-------+-------", "|Hans Berg", "|       |Anna Berg", "|       |Bo Berg",
                "|       |Eva Berg"}},
      {"2", 6, {"Person  Child", "|-------+-------", "|Bo Berg"}},
      {"0", 1, {"", ""}},
      {"-1", 1, {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("generations ") + c.generations + ", person " + std::to_string(c.selected));
    charts::reset_charts_state();
    EXPECT_EQ(descendants(c.generations, c.selected), c.expected);
  }
}

// The chart walks on to the third marriage record; the note pad is still the second's.
TEST_F(DescendantsTest, SelectedRecordIsRestoredForTheNotePad) {
  Database db;
  db.person("Hans Berg").notes(db.note_pad({"First marriage"}));
  db.person("Hans Berg").additional_of(1).notes(db.note_pad({"Second marriage"}));
  db.person("Hans Berg").additional_of(1, '3').notes(db.note_pad({"Third marriage"}));
  db.person("Eva Berg", Sex::female).parents(2, 0);
  db.person("Olle Berg").parents(3, 0);
  db.write();
  charts::settings.print_notes = true;
  std::string closing = "    ";
  for (int i = 0; i < 8; ++i) closing += "---- ----";
  const Lines expected = {
      "Person  Child",      "|-------+-------", "|Hans Berg", "|       |Eva Berg", "|       |Olle Berg",
      "    " + std::string(72, '-'), "    Second marriage", closing,
  };
  EXPECT_EQ(descendants("2", 2), expected);
  EXPECT_EQ(charts::settings.selected_person, 2);
}

TEST_F(DescendantsTest, FurtherMarriageOfAChildFollowsItsFirstMarriage) {
  Database db;
  db.person("Hans Berg");
  db.person("Greta Holm", Sex::female);
  db.person("Anna Berg", Sex::female).parents(1, 2);
  db.person("Anna Berg", Sex::female).parents(1, 2).spouse(6).additional_of(3);
  db.person("Bo Berg").parents(1, 2);
  db.person("Olle Ek");
  db.person("Carl Berg").parents(0, 3);
  db.person("Stig Ek").parents(6, 4);
  db.write();
  const Lines expected = {
      "                Grand",        "Person  Child   Child",        "|-------+-------+-------",
      "|Hans Berg",                   "|       |Anna Berg",           "|       |       |Carl Berg",
      "|       |       |Stig Ek",     "|       |Bo Berg",
  };
  EXPECT_EQ(descendants("3", 1), expected);
}

TEST_F(DescendantsTest, DescendantThroughBothParentsIsListedTwice) {
  Database db;
  db.person("Per Holm");
  db.person("Ida Sand", Sex::female);
  db.person("Eva Rask", Sex::female);
  db.person("Nils Holm").parents(1, 2);
  db.person("Maria Holm", Sex::female).parents(1, 3);
  db.person("Jon Holm").parents(4, 5);
  db.write();
  const Lines expected = {
      "                Grand",         "Person  Child   Child", "|-------+-------+-------",
      "|Per Holm",                     "|       |Nils Holm",   "|       |       |Jon Holm",
      "|       |Maria Holm",           "|       |       |Jon Holm",
  };
  EXPECT_EQ(descendants("3", 1), expected);
}

TEST_F(DescendantsTest, LifeYearsAndIdsEndEveryLineButTheRoots) {
  Database db;
  db.person("Hans Berg").born("01JAN1700");
  db.person("Anna Berg", Sex::female).father(1).born("04JUL1730").died("09SEP1790");
  db.write();
  charts::settings.print_dates = true;
  charts::settings.print_ids = true;
  const Lines expected = {"Person  Child", "|-------+-------", "|Hans Berg", "|       |Anna Berg (1730-1790)  (ID=2)"};
  EXPECT_EQ(descendants("2", 1), expected);
}

// An out-of-sequence data base: Loop A and Loop B are each other's fathers, and Self is his
// own father. The chart lists each once on the path and ends.
TEST_F(DescendantsTest, LoopOfParentLinksEnds) {
  Database db;
  db.person("Ulf Dahl");
  db.person("Loop A").parents(3, 1);
  db.person("Loop B").father(2);
  db.person("Self").parents(4, 1);
  db.write();
  keys(Esc);  // the out-of-sequence warning of the load
  charts::settings.generations = "99";
  const Lines lines = body_of(charts::run_descendants_chart, 1);
  ASSERT_GE(lines.size(), 4u);
  const Lines persons(lines.begin() + 4, lines.end());
  const Lines expected = {"|Ulf Dahl", "|       |Loop A", "|       |       |Loop B", "|       |Self"};
  EXPECT_EQ(persons, expected);
}

// A principal record number that reads 0 leaves the record its own root; one beyond the
// table gives a root without descendants, not everyone whose parent is unrecorded.
TEST_F(DescendantsTest, DamagedPrincipalNumber) {
  struct Case {
    const char* principal;
    Lines expected;
  };
  const Case cases[] = {
      {"   ", {"Person  Child", "|-------+-------", "|Ole Vik", "|       |Lise Vik"}},
      {"x12", {"Person  Child", "|-------+-------", "|Ole Vik", "|       |Lise Vik"}},
      {"500", {"Person  Child", "|-------+-------", "|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("principal field \"") + c.principal + "\"");
    charts::reset_charts_state();
    Database db;
    db.person("Kari Moe", Sex::female);
    db.person("Ole Vik").raw(15, c.principal);
    db.person("Lise Vik", Sex::female).parents(2, 1);
    db.write();
    EXPECT_EQ(descendants("2", 2), c.expected);
    EXPECT_EQ(charts::settings.selected_person, 2);
  }
}

// Lines of descent that join in every generation double the chart with each one: below the
// bound the chart is as described, at it the chart ends with one line that says why.
class JoinedDescentTest : public DescendantsTest {
 protected:
  void SetUp() override {
    DescendantsTest::SetUp();
    write_joined_descent();
  }
};

std::string line_at(int depth, const std::string& name) {
  std::string line = "|";
  for (int d = 2; d <= depth; ++d) line += "       |";
  return line + name;
}

// Depth first, the chart first runs down the first sons: Son 3a, Son 4a, ...
Lines first_sons(int deepest) {
  Lines lines = {line_at(1, "Root Lund"), line_at(2, "Anders Lund")};
  for (int d = 3; d <= deepest; ++d) lines.push_back(line_at(d, "Son " + std::to_string(d) + "a"));
  return lines;
}

const Lines kElevenRuler = {
    std::string(24, ' ') + "Great   GG      GGG     GGGG    GGGGG   GGGGGG  GGGGGGG",
    "                Grand   Grand   Grand   Grand   Grand   Grand   Grand   Grand",
    "Person  Child   Child   Child   Child   Child   Child   Child   Child   Child",
    "|-------+-------+-------+-------+-------+-------+-------+-------+-------+-------"};

TEST_F(JoinedDescentTest, BelowTheBoundTheChartIsWhole) {
  const Lines lines = descendants("16", 1);
  ASSERT_EQ(lines.size(), 4u + 65535u);  // the ruler, then 2^16 - 1 persons
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4), kElevenRuler);
  const Lines chain = first_sons(16);
  EXPECT_EQ(Lines(lines.begin() + 4, lines.begin() + 4 + 16), chain);
  // The last line is the deepest of Bengt's last daughters, the families alternating.
  EXPECT_EQ(lines.back(), line_at(16, "Daughter 16a"));
}

TEST_F(JoinedDescentTest, AtTheBoundTheChartEndsWithWhyItWasCut) {
  charts::settings.generations = "99";
  // The run stops at the message's pause, the chart on the screen and in the Diskette-File.
  const Lines lines = report_of(charts::run_descendants_chart, 1, false);
  ASSERT_EQ(lines.size(), 4u + 4u + 100000u);  // title block, ruler, persons and the cut line
  const Lines body(lines.begin() + 8, lines.end());
  Lines start = first_sons(20);
  start.push_back(line_at(20, "Daughter 20a"));
  start.push_back(line_at(19, "Daughter 19a"));
  EXPECT_EQ(Lines(body.begin(), body.begin() + 22), start);
  EXPECT_EQ(body.back(), "Chart cut: lines of descent join too often");
  EXPECT_EQ(screen_row(23), "Chart cut: lines of descent join too often" + std::string(38, ' '));
  EXPECT_EQ(screen_row(24), std::string(80, ' '));
  EXPECT_EQ(screen_row(25),
            "Chart cut: lines of descent join too often ... Press [Esc] to continue" + std::string(10, ' '));
}

}  // namespace
}  // namespace kinroll_test
