// The GEDCOM export of a small family, whole; the date forms; long values and "@" in text.
#include "exchange/gedcom_export.h"

#include <sstream>
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "exchange/gedcom_dates.h"
#include "exchange/gedcom_lines.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

// A final newline adds no empty line here, so lines.back() is the last line with text; empty lines
// in between are kept.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class GedcomExportTest : public KinrollTest {
 protected:
  // The options file has to be in the folder before it is opened. The check's result goes into the
  // export along with the date, whose month comes first: "02-25-1986" is written as 25 FEB 1986.
  exchange::ExportedGedcom export_here() {
    write_options_file();
    charts::open_data_base_folder(".");
    return exchange::export_gedcom(charts::check_data_base("."), "02-25-1986", "3.02");
  }
};

// Olof married twice: Karin (record 3) and, on his additional record 2, Maria; Nils is a son
// of the second marriage, Brita has only a recorded mother. Britas's father number points
// past the last person.
TEST_F(GedcomExportTest, PersonsMarriagesAndChildrenAsIndividualsAndFamilies) {
  Database db;
  // Places are entered first because the person records refer to them by the numbers returned
  // here.
  const int vasteras = db.place(cp("Västerås"));
  const int uppsala = db.place("Uppsala");
  // Records are numbered in the order of these calls, so spouse(3) points ahead to Karin, who is
  // added two calls later.
  db.person("Olof Lind").spouse(3).born("04JUL1776", vasteras).died("00MAR1840").married("12MAY1800", uppsala)
      .notes(db.note_pad({"Smith at Uppsala, 50% of the mill @ Sala.", "", "Died poor."}));
  // This takes record 2, which is why Maria names 2 and not 1 as her spouse, and why Nils, with
  // parents 2 and 4, lands in the second family.
  db.additional_marriage(1, 4).married("  JUN1812");
  db.person("Berg, Karin", Sex::female).spouse(1).born("     1780").died("abt 1811");
  db.person("Maria", Sex::female).spouse(2);
  db.person("Nils Lind").parents(2, 4).born("01JAN1813");
  // With six records, 77 leads nowhere. Only the father is dropped: Brita still becomes a child of
  // @F3@, a family with Karin alone, and not of Karin's marriage to Olof.
  db.person("Brita Lind", Sex::female).parents(0, 3).raw(5, "077");
  db.write();

  const exchange::ExportedGedcom exported = export_here();
  // The order counts too: individuals by record number, then families. There is no @I2@, since the
  // additional record gives a second FAMS line to @I1@ instead of an individual. An empty note
  // line stays as a bare CONT.
  const std::vector<std::string> expected{
      "0 HEAD", "1 SOUR KINROLL", "2 VERS 3.02", "2 NAME Kinroll", "1 DATE 25 FEB 1986", "1 SUBM @U1@", "1 GEDC",
      "2 VERS 5.5.1", "2 FORM LINEAGE-LINKED", "1 CHAR UTF-8", "0 @U1@ SUBM", "1 NAME Kinroll",
      "0 @I1@ INDI", "1 NAME Olof /Lind/", "2 GIVN Olof", "2 SURN Lind", "1 SEX M",
      "1 BIRT", "2 DATE 4 JUL 1776", "2 PLAC Västerås", "1 DEAT", "2 DATE MAR 1840",
      "1 NOTE Smith at Uppsala, 50% of the mill @@ Sala.", "2 CONT", "2 CONT Died poor.",
      "1 FAMS @F1@", "1 FAMS @F2@",
      "0 @I3@ INDI", "1 NAME /Berg/, Karin", "2 GIVN Karin", "2 SURN Berg", "1 SEX F",
      "1 BIRT", "2 DATE 1780", "1 DEAT", "2 DATE (abt 1811)", "1 FAMS @F1@", "1 FAMS @F3@",
      "0 @I4@ INDI", "1 NAME /Maria/", "2 SURN Maria", "1 SEX F", "1 FAMS @F2@",
      "0 @I5@ INDI", "1 NAME Nils /Lind/", "2 GIVN Nils", "2 SURN Lind", "1 SEX M",
      "1 BIRT", "2 DATE 1 JAN 1813", "1 FAMC @F2@",
      "0 @I6@ INDI", "1 NAME Brita /Lind/", "2 GIVN Brita", "2 SURN Lind", "1 SEX F", "1 FAMC @F3@",
      "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I3@", "1 MARR", "2 DATE 12 MAY 1800", "2 PLAC Uppsala",
      "0 @F2@ FAM", "1 HUSB @I1@", "1 WIFE @I4@", "1 MARR", "2 DATE JUN 1812", "1 CHIL @I5@",
      "0 @F3@ FAM", "1 WIFE @I3@", "1 CHIL @I6@",
      "0 TRLR"};
  EXPECT_EQ(lines_of(exported.text), expected);
  // Six records give five individuals.
  EXPECT_EQ(exported.individuals, 5);
  EXPECT_EQ(exported.families, 3);
  // Exactly one warning: the odd death date "abt 1811" becomes a phrase without one.
  ASSERT_EQ(exported.warnings.size(), 1u);
  EXPECT_TRUE(exported.warnings[0].starts_with("KINROL.DB1 record 6, father number: 77")) << exported.warnings[0];
  EXPECT_TRUE(exported.warnings[0].ends_with("; left out of the export")) << exported.warnings[0];
}

TEST(GedcomDates, FieldsBecomeGedcomDatesAndOddTextADatePhrase) {
  // A field is nine characters: two for the day, three for the month, four for the year. A blank
  // or 00 day is left out, but a day without a month makes the whole field a phrase. Phrases lose
  // trailing blanks, and years lose leading zeros.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"04JUL1776", "4 JUL 1776"}, {"  JUL1776", "JUL 1776"}, {"00JUL1776", "JUL 1776"},
      {"     1776", "1776"},       {"         ", ""},         {"31DEC1999", "31 DEC 1999"},
      {"32JAN1800", "(32JAN1800)"}, {"04XYZ1776", "(04XYZ1776)"}, {"ABOUT1800", "(ABOUT1800)"},
      {"04JUL17  ", "(04JUL17)"},  {"04   1776", "(04   1776)"}, {"04JUL0776", "4 JUL 776"}, {"     0085", "85"}};
  for (const auto& [field, date] : cases) EXPECT_EQ(exchange::gedcom_date(field), date) << field;
}

TEST(GedcomDates, GedcomDatesBecomeFieldsWithTheirBaseDate) {
  struct Case {
    std::string value;
    std::string field;
    // True when the conversion must report that the field says less than, or something other than,
    // the GEDCOM value.
    bool changed;
  };
  // A range keeps its first date and a double year its second, so 1699/00 becomes 1700. A day from
  // 29 to 31 that its month lacks costs only the day, while 32 empties the field. Padding 850 to
  // 0850 is no change.
  const std::vector<Case> cases{
      {"4 JUL 1776", "04JUL1776", false}, {"JUL 1776", "  JUL1776", false}, {"1776", "     1776", false},
      {"abt 1776", "     1776", true},    {"BEF 3 MAR 1800", "03MAR1800", true},
      {"BET 1800 AND 1810", "     1800", true}, {"FROM JAN 1800 TO 1810", "  JAN1800", true},
      {"INT 5 MAY 1900 (about then)", "05MAY1900", true}, {"@#DJULIAN@ 11 FEB 1700", "11FEB1700", true},
      {"11 FEB 1700/01", "11FEB1701", true}, {"17 MAR 1472/73", "17MAR1473", true}, {"1699/00", "     1700", true},
      {"31 NOV 1900", "  NOV1900", true}, {"29 FEB 1900", "  FEB1900", true}, {"29 FEB 2000", "29FEB2000", false},
      {"(ABOUT1800)", "", true},
      {"(some time in the spring)", "", true}, {"32 JAN 1800", "", true}, {"JULY 4 1776", "", true}, {"", "", false},
      {"850", "     0850", false}};
  for (const auto& c : cases) {
    const exchange::ImportedDate d = exchange::kinroll_date(c.value);
    EXPECT_EQ(d.field, c.field) << c.value;
    EXPECT_EQ(!d.change.empty(), c.changed) << c.value << ": " << d.change;
  }
  // Kinroll's own files give a date field's text back, counted in letters.
  EXPECT_EQ(exchange::kinroll_date("(ABOUT1800)", true).field, "ABOUT1800");
  // "Höst 1901" is nine letters but ten bytes in UTF-8, so a limit counted in bytes would not let
  // it fit the field.
  EXPECT_EQ(exchange::kinroll_date("(H\xC3\xB6st 1901)", true).field, "H\xC3\xB6st 1901");
  EXPECT_EQ(exchange::kinroll_date("(H\xC3\xB6st 1901)", true).change, "");
}

TEST(GedcomLines, LongValuesContinueWithinTheLineLimitAndReadBackWhole) {
  // Sixty times eleven bytes, plus "end", is 663 bytes, too long for two lines of 255. Blanks, "@"
  // and two-byte letters recur so often that a careless split would hit one of them.
  std::string value;
  for (int i = 0; i < 60; ++i) value += "Väst@rås ";
  value += "end";
  exchange::GedcomWriter writer;
  writer.text(0, "NOTE", value + "\nsecond line");
  const std::vector<std::string> lines = lines_of(writer.output());
  ASSERT_GE(lines.size(), 4u);
  for (const auto& line : lines) {
    EXPECT_LE(line.size(), 255u);
    // A blank at the end of a line is lost to any reader that trims lines, so a value must be
    // split inside a word.
    EXPECT_NE(line.back(), ' ') << line;
  }
  // The continuation stands one level below the NOTE at level 0.
  EXPECT_TRUE(lines[1].starts_with("1 CONC ")) << lines[1];
  EXPECT_EQ(lines.back(), "1 CONT second line");
  exchange::GedcomLineReader reader(writer.output());
  exchange::GedcomRecord record;
  ASSERT_TRUE(reader.next(record));
  EXPECT_EQ(record.full_text(0), value + "\nsecond line");
  // The CONC and CONT lines all belong to the one record, so nothing may be left to read.
  EXPECT_FALSE(reader.next(record));
}

}  // namespace
}  // namespace kinroll_test
