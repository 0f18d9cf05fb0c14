// The family group sheet: the couple side by side, the children with their marriages.
#include "charts/charts/family_group.h"
#include "charts/database/person_table.h"
#include "tests/support/chart_report_support.h"
#include "tests/support/frame_support.h"

namespace {

using namespace kinroll_test;
using charts::run_family_group_sheet;

// Compares whole reports for one fixed family of ten records. The tests pick a person by record
// number, which follows from the order of the calls in SetUp and is given in the trailing
// comments. A record inserted in the middle would shift the later numbers and so break the parent
// and spouse links as well as the tests.
class FamilyGroupTest : public ChartReportTest {
 protected:
  void SetUp() override {
    ChartReportTest::SetUp();
    write_options_file();
    load_options();
    // The places are entered first because the person calls below take their numbers, while the
    // sheet has to print their names.
    const int boston = db.place("Boston"), salem = db.place("Salem"), lynn = db.place("Lynn");
    db.person("Adam Smith");                                                                     // 1
    db.person("Eve Smith", Sex::female);                                                         // 2
    db.person("John Smith").parents(1, 2).born("04JUL1776", boston).died("01JAN1840", salem)     // 3
        .spouse(4).married("12MAY1800", lynn);
    // Both spouses carry the same marriage date and place, yet the expected sheet prints them in
    // the husband's column only.
    db.person("Mary Brown", Sex::female).born("02FEB1780", salem).spouse(3).married("12MAY1800", lynn);  // 4
    db.person("Ann Smith", Sex::female).parents(3, 4).born("01MAR1801", boston).spouse(7)        // 5
        .married("05JUN1820", salem);
    // Ann's second marriage takes a record of its own, number 6, so Tom Jones becomes 7, the
    // number her first marriage above already names.
    db.additional_marriage(5, 8).married("07JUL1830");                                           // 6
    db.person("Tom Jones");                                                                      // 7
    db.person("Sam Green");                                                                      // 8
    db.person("Paul Smith").parents(3, 4).born("09SEP1805");                                     // 9
    // A father and no recorded mother: this is the child that the sheet of Paul, who has no
    // spouse, must find.
    db.person("Baby Smith", Sex::female).parents(9, 0);                                          // 10
    db.write();
  }
  Database db;
};

// The rules are laid out on the columns of the rows below them: "Husband" starts in column 14 and
// "Wife" in column 48, exactly where the two names start, two columns after their bars.
const std::string kHusbandRule = "   " + std::string(10, '-') + "Husband" + std::string(27, '-') + "Wife" + std::string(27, '-');
const std::string kChildrenRule = "   " + std::string(10, '-') + "Children" + std::string(57, '-');
// Three blanks and eight dashes put the plus in column 12, in line with the bar of the child's
// rows.
const std::string kChildRule = "   " + std::string(8, '-') + "+" + std::string(66, '-');

// The sheet of John Smith (3) and Mary Brown (4) after its title block.
const std::vector<std::string> kSmithSheet = {
    kHusbandRule,
    "     Name: | John Smith" + std::string(22, ' ') + "| Mary Brown",
    "        b. | 04JUL1776 Boston                | 02FEB1780 Salem",
    "        d. | 01JAN1840 Salem                 |",
    "        m. | 12MAY1800 Lynn                  |",
    "   Father: | Adam Smith" + std::string(22, ' ') + "|",
    "   Mother: | Eve Smith" + std::string(23, ' ') + "|",
    "",
    kChildrenRule,
    "   1. F n. | Ann Smith" + std::string(23, ' ') + "b. 01MAR1801 Boston",
    "           |" + std::string(33, ' ') + "d.",
    "           | m. Tom Jones" + std::string(23, ' ') + "05JUN1820 Salem",
    "           | m. Sam Green" + std::string(23, ' ') + "07JUL1830",
    kChildRule,
    "   2. M n. | Paul Smith" + std::string(22, ' ') + "b. 09SEP1805",
    "           |" + std::string(33, ' ') + "d.",
    "           | m.",
    kChildRule,
};

// Puts the four lines of the title block before a sheet. Adding one to the 80 columns rounds an
// odd remainder up: a title of 33 characters, as for John Smith, gets (81 - 33) / 2 = 24 blanks,
// and so does the one of 32 for Tom Jones.
std::vector<std::string> titled(const std::string& name, const std::vector<std::string>& body) {
  const std::string title = "FAMILY GROUP SHEET for " + name;
  std::vector<std::string> lines = {std::string(71, '=') + " 02-25-86", std::string((81 - title.size()) / 2, ' ') + title,
                                    std::string(80, '='), ""};
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

// Ann has two records but is counted as one child; record 6 only adds a second "m." line. Paul has
// no marriage and still gets an empty "m." line.
TEST_F(FamilyGroupTest, ACoupleWithTwoChildrenOneOfThemMarriedTwice) {
  EXPECT_EQ(report_of(run_family_group_sheet, 3), titled("John Smith", kSmithSheet));
}

TEST_F(FamilyGroupTest, ASelectedWomanStandsInTheWifesColumn) {
  // The same sheet as for her husband, under her own name.
  EXPECT_EQ(report_of(run_family_group_sheet, 4), titled("Mary Brown", kSmithSheet));
}

TEST_F(FamilyGroupTest, NoSpouseLeavesTheOtherColumnEmptyAndTakesChildrenWithNoOtherParent) {
  const std::vector<std::string> lines = report_of(run_family_group_sheet, 9);
  // The first four lines are the title block, which other tests check.
  const std::vector<std::string> body(lines.begin() + 4, lines.end());
  const std::vector<std::string> expected = {
      kHusbandRule,
      "     Name: | Paul Smith" + std::string(22, ' ') + "|",
      "        b. | 09SEP1805" + std::string(23, ' ') + "|",
      "        d. |" + std::string(33, ' ') + "|",
      "        m. |" + std::string(33, ' ') + "|",
      "   Father: | John Smith" + std::string(22, ' ') + "|",
      "   Mother: | Mary Brown" + std::string(22, ' ') + "|",
      "",
      kChildrenRule,
      "   1. F n. | Baby Smith" + std::string(22, ' ') + "b.",
      "           |" + std::string(33, ' ') + "d.",
      "           | m.",
      kChildRule,
  };
  EXPECT_EQ(body, expected);
}

// Ann's record names Tom as her spouse, but his own record names nobody, so his sheet has an empty
// wife's column and does not list her.
TEST_F(FamilyGroupTest, ACoupleWithoutChildrenEndsWithTheChildrenRule) {
  const std::vector<std::string> body = {
      kHusbandRule,
      "     Name: | Tom Jones" + std::string(23, ' ') + "|",
      "        b. |" + std::string(33, ' ') + "|",
      "        d. |" + std::string(33, ' ') + "|",
      "        m. |" + std::string(33, ' ') + "|",
      "   Father: |" + std::string(33, ' ') + "|",
      "   Mother: |" + std::string(33, ' ') + "|",
      "",
      kChildrenRule,
  };
  EXPECT_EQ(report_of(run_family_group_sheet, 7), titled("Tom Jones", body));
}

TEST_F(FamilyGroupTest, ThePrinterGetsEightyColumnsOfEachLineWithTheirBlanks) {
  printer_on();
  report_of(run_family_group_sheet, 3);
  // A page step and groups 1 and 2 before the title block, group 5 at the chart's end; every
  // sheet line is 92 characters long, of which the printer gets 80, blanks and all.
  std::vector<std::string> expected = {"", "\x1b\x40\x12" + std::string(71, '=') + " 02-25-86",
                                       std::string(24, ' ') + "FAMILY GROUP SHEET for John Smith", std::string(80, '='), ""};
  // The empty line stays empty, whereas row80 would turn it into 80 blanks.
  for (const auto& line : kSmithSheet) expected.push_back(line.empty() ? line : row80(line));
  // The form feed at the end of the chart.
  expected.push_back("\x0c");
  EXPECT_EQ(printed_lines(), expected);
}

// Derives from ChartReportTest directly, so the Smith family is not there and each test writes its
// own records, numbered from 1.
class ManyChildrenTest : public ChartReportTest {};

TEST_F(ManyChildrenTest, TwoAndThreeDigitChildNumbersEndInColumnFour) {
  write_options_file();
  load_options();
  Database db;
  db.person("Father");
  db.person("Mother", Sex::female).spouse(0);
  // The father's link to record 2 is put into his record as raw text, before the write. The
  // mother's own record names no spouse, so the couple is joined from his side only.
  db.record(1).replace(10, 3, "002");
  for (int i = 1; i <= 100; ++i) db.person("Child " + std::to_string(i)).parents(1, 2);
  db.write();
  const std::vector<std::string> lines = report_of(charts::run_family_group_sheet, 1);
  std::vector<std::string> first_rows, expected;
  // Keeps the first row of each child, which has "n. " at offset 8. The length test must come
  // first: the sheet has an empty line, on which substr(8, 3) would throw.
  for (const auto& line : lines)
    if (line.size() > 12 && line.substr(8, 3) == "n. ") first_rows.push_back(line);
  for (int i = 1; i <= 100; ++i) {
    const std::string number = std::to_string(i);
    // The blanks shrink as the number grows, three for 7, two for 10 and one for 100, so that the
    // last digit stays in column 4.
    std::string row = std::string(4 - number.size(), ' ') + number + ". M n. | Child " + number;
    // Padding to 45 characters puts "b." in columns 46 and 47 whatever the length of the name.
    row.resize(45, ' ');
    expected.push_back(row + "b.");
  }
  EXPECT_EQ(first_rows, expected);
}

// A sex not recorded (blank) or a code other than "1" and "2" shows as a blank, not as "M".
TEST_F(ManyChildrenTest, AChildWhoseSexIsNotRecordedShowsABlank) {
  write_options_file();
  load_options();
  Database db;
  db.person("Father").spouse(2);
  db.person("Mother", Sex::female).spouse(1);
  db.person("Son").parents(1, 2);
  db.person("Daughter", Sex::female).parents(1, 2);
  db.person("Unknown", Sex::unknown).parents(1, 2);
  db.person("Odd Code").parents(1, 2);
  // The odd code is written over the sex in the finished record 6, because the other children here
  // get theirs as a Sex value.
  db.record(6).replace(3, 1, "9");
  db.write();
  std::vector<std::string> first_rows;
  for (const auto& line : report_of(charts::run_family_group_sheet, 1))
    if (line.size() > 12 && line.substr(8, 3) == "n. ") first_rows.push_back(line);
  auto row = [](const std::string& start) {
    std::string line = start;
    line.resize(45, ' ');
    return line + "b.";
  };
  // A blank takes the place of the letter rather than closing the gap, so "n. " stays at offset 8
  // and the filter above still finds these rows.
  EXPECT_EQ(first_rows, (std::vector<std::string>{row("   1. M n. | Son"), row("   2. F n. | Daughter"),
                                                  row("   3.   n. | Unknown"), row("   4.   n. | Odd Code")}));
}

}  // namespace
