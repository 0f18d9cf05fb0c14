// Cutting person, place and note pad records into their fields, and reading those records
// from the data base files, damaged or short ones included.
#include <cstdio>
#include <string>
#include <vector>

#include "charts/database/records.h"
#include "console/console.h"
#include "tests/support/harness.h"

namespace {

using namespace kinroll_test;
namespace pf = charts::person_field;

// Adds only a record writer. Each test opens the data base itself, after its files are written or
// damaged, since the readers serve the files as they were opened; one test leaves that call out on
// purpose.
class RecordsTest : public KinrollTest {
 protected:
  // A record with a different value in every field, so a field cut one position off shows.
  void write_distinct_person() {
    // The links and places point far beyond this data base of one person. That is no fault here,
    // because the record is only cut into fields and no link is followed.
    Database db;
    // Neighbouring digits differ, so a shifted cut gives another text: the father 234 stands at
    // characters 5 to 7, and a cut starting at character 6 would give 343.
    db.person("Anna Maria Lind", Sex::female)
        .parents(234, 345)
        .spouse(456)
        .additional_of(567, '3')
        .married("12MAR1850", 6789)
        .born("04JUL1776", 7890)
        .died("31DEC1899", 8901)
        .notes(9012);
    db.write();
  }
};

struct FieldCase {
  const char* name;
  charts::Field field;
  std::string text;
};

// Checks the layout three ways: the raw record, the text of each field, and the sum of the widths.
TEST_F(RecordsTest, EveryFieldOfThePersonRecordIsCutAtItsPosition) {
  write_distinct_person();
  charts::open_data_base();
  const std::string& record = charts::read_person_record(1);
  // An assertion rather than an expectation: if the written record itself were wrong, every cut
  // below would fail for a reason that has nothing to do with the fields.
  ASSERT_EQ(record, "0012234345456356767897890890112MAR185004JUL177631DEC1899Anna Maria Lind           9012");

  const std::vector<FieldCase> cases = {
      {"number", pf::number, "001"},
      {"sex", pf::sex, "2"},
      {"father", pf::father, "234"},
      {"mother", pf::mother, "345"},
      {"spouse", pf::spouse, "456"},
      {"marriage_sequence", pf::marriage_sequence, "3"},
      {"principal", pf::principal, "567"},
      {"marriage_place", pf::marriage_place, "6789"},
      {"birth_place", pf::birth_place, "7890"},
      {"death_place", pf::death_place, "8901"},
      {"marriage_date", pf::marriage_date, "12MAR1850"},
      {"birth_date", pf::birth_date, "04JUL1776"},
      {"death_date", pf::death_date, "31DEC1899"},
      {"name", pf::name, "Anna Maria Lind           "},
      {"note_start", pf::note_start, "9012"},
  };
  // Adds up the widths of the listed fields: 29 characters of numbers and codes, 27 of dates, 26
  // of name and 4 of note link make 86. A new field in the layout needs a row in the table above,
  // or the sum falls short.
  int covered = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(charts::field_text(record, c.field), c.text) << c.name;
    covered += c.field.width;
  }
  EXPECT_EQ(covered, charts::kPersonRecordLength) << "the layout covers the whole record";

  EXPECT_EQ(charts::field_value(record, pf::father), 234);
  EXPECT_EQ(charts::field_value(record, pf::note_start), 9012);
  // A link within 1 to 999 comes back unchanged, so here it equals the plain field value.
  EXPECT_EQ(charts::person_link(record, pf::principal), 567);
  EXPECT_TRUE(charts::is_additional_marriage(record));
}

// A field may lie partly or wholly behind the end of a short record. The missing characters come
// back as blanks, so the text always has the field's full width: "00" read as a number field of
// three gives "00 ".
TEST_F(RecordsTest, FieldsOutsideTheRecordReadAsBlanks) {
  EXPECT_EQ(charts::field_text("001", pf::number), "001");
  EXPECT_EQ(charts::field_text("00", pf::number), "00 ");
  EXPECT_EQ(charts::field_text("001", pf::name), std::string(26, ' '));
  // A start of 0 lies before the first character. The whole field is blank then, not "ab" and not
  // a blank followed by "a".
  EXPECT_EQ(charts::field_text("abc", charts::Field{0, 2}), "  ");
  EXPECT_EQ(charts::field_value("", pf::note_start), 0);
}

// The same three characters read in two ways: as a plain number, and as a person number that may
// index the person table.
struct LinkCase {
  std::string field;
  int value;  // field_value
  int link;   // person_link
};

// Reading skips leading blanks and stops at the first character that cannot continue the number,
// so "12A" gives 12 and "A12" gives 0. "1e3" is taken as an exponent and gives 1000. As a link,
// whatever falls outside 1 to 999 becomes 0, which is why -5 and 1000 differ between the two
// columns.
TEST_F(RecordsTest, DamagedNumberFieldsReadAsNoLink) {
  const std::vector<LinkCase> cases = {
      {"007", 7, 7},
      {"999", 999, 999},
      {"000", 0, 0},
      {"   ", 0, 0},
      {" 07", 7, 7},
      {"-05", -5, 0},
      {"A12", 0, 0},
      {"1e3", 1000, 0},
      {"12A", 12, 12},
      {std::string(3, '\0'), 0, 0},
      {"\x01\x02\x03", 0, 0},
  };
  for (const auto& c : cases) {
    // Four characters stand before the father field, so the case's text lands exactly on
    // characters 5 to 7.
    const std::string record = "001" + std::string("1") + c.field;
    EXPECT_EQ(charts::field_value(record, pf::father), c.value) << '"' << c.field << '"';
    EXPECT_EQ(charts::person_link(record, pf::father), c.link) << '"' << c.field << '"';
  }
  // Place numbers have four digits and pass through field_value without a limit, negative ones
  // included; read_place deals with those itself.
  EXPECT_EQ(charts::field_value(std::string(21, '0') + "9999", pf::birth_place), 9999);
  EXPECT_EQ(charts::field_value(std::string(21, '0') + "-012", pf::birth_place), -12);
}

// The sequence is compared by its character code, not as a number, so 'A' counts as above '1'.
// '\xC4' is negative where char is signed, and a signed comparison would wrongly put it below '1'.
TEST_F(RecordsTest, OnlyASequenceAboveOneMarksAnAdditionalMarriage) {
  const std::vector<std::pair<char, bool>> cases = {
      {'1', false}, {'0', false}, {' ', false}, {'\0', false}, {'2', true},
      {'3', true},  {'9', true},  {'A', true},  {'\xC4', true},
  };
  for (const auto& [sequence, additional] : cases) {
    std::string record(86, ' ');
    // Index 13 is character 14, the marriage sequence.
    record[13] = sequence;
    EXPECT_EQ(charts::is_additional_marriage(record), additional) << "code " << int(static_cast<unsigned char>(sequence));
  }
  // This record has 13 characters and ends just before the sequence, which then reads as a blank.
  EXPECT_FALSE(charts::is_additional_marriage("0011000000000"));
}

// A person without a place holds 0, and a damaged field may hold a negative number or one beyond
// the file. All of them give 20 blanks, the width of a real place, so callers need no check of
// their own.
TEST_F(RecordsTest, PlacesAreReadOnlyForNumbersAboveZero) {
  Database db;
  db.person("Anna");
  const int boston = db.place("Boston, Mass.");
  db.write();
  charts::open_data_base();

  EXPECT_EQ(charts::read_place(boston), "Boston, Mass.       ");
  EXPECT_EQ(charts::read_place(0), std::string(20, ' '));
  EXPECT_EQ(charts::read_place(-3), std::string(20, ' '));
  EXPECT_EQ(charts::read_place(2), std::string(20, ' ')) << "past the end";
  EXPECT_EQ(charts::read_place(9999), std::string(20, ' ')) << "far past the end";
}

// Whoever follows a note chain stops at a next link of 0. Record 0 comes back as blanks and a
// record past the end as code 0; both read as next 0, so a damaged link ends the chain instead of
// running on.
TEST_F(RecordsTest, NoteRecordsPastTheEndEndTheChain) {
  Database db;
  db.person("Anna");
  const int first = db.note_pad({"Came over in 1840.", "Farmer."});
  db.write();
  charts::open_data_base();

  const std::string& note = charts::read_note_record(first);
  EXPECT_EQ(charts::field_value(note, charts::note_field::next), first + 1);
  EXPECT_EQ(charts::field_text(note, charts::note_field::text), std::string("Came over in 1840.") + std::string(54, ' '));

  EXPECT_EQ(charts::read_note_record(0), std::string(80, ' '));
  EXPECT_EQ(charts::field_value(charts::read_note_record(0), charts::note_field::next), 0);
  const std::string& missing = charts::read_note_record(9999);
  EXPECT_EQ(missing, std::string(80, '\0'));
  EXPECT_EQ(charts::field_value(missing, charts::note_field::next), 0);
}

// Place and note reads must leave the person buffer alone, because a caller may still be cutting
// fields from it. Only another person read changes it, and one past the end fills it with code 0
// instead of keeping the old person.
TEST_F(RecordsTest, ThePersonRecordBufferKeepsTheRecordLastReadFromThePersonFile) {
  Database db;
  db.person("Anna");
  db.person("Bert").born("01JAN1800", db.place("Salem"));
  db.note_pad({"A note."});
  db.write();
  charts::open_data_base();

  charts::read_person_record(2);
  charts::read_place(1);
  charts::read_note_record(1);
  EXPECT_EQ(charts::field_text(charts::person_record(), pf::name), "Bert" + std::string(22, ' '));
  EXPECT_EQ(charts::field_text(charts::person_record(), pf::birth_date), "01JAN1800");

  const std::string& past_end = charts::read_person_record(3);
  EXPECT_EQ(past_end, std::string(86, '\0'));
  EXPECT_EQ(charts::person_record(), std::string(86, '\0'));
  EXPECT_EQ(charts::field_value(past_end, pf::number), 0);
  EXPECT_FALSE(charts::is_additional_marriage(past_end));
}

// Record 2 keeps 42 of its 86 characters. The birth date starts at character 39, so four of its
// characters, "01JA", survive, and 44 characters of padding follow.
TEST_F(RecordsTest, ShortLastRecordIsPaddedWithCodeZero) {
  Database db;
  db.person("Anna");
  db.person("Bert").parents(1, 0).born("01JAN1800");
  db.write();
  // The last record ends inside its birth date.
  write_file("KINROL.DB1", read_file("KINROL.DB1").substr(0, 86 + 42));
  charts::open_data_base();

  const std::string& record = charts::read_person_record(2);
  EXPECT_EQ(record.substr(42), std::string(44, '\0'));
  // Fields show the code-0 padding as blanks.
  EXPECT_EQ(charts::field_text(record, pf::birth_date), std::string("01JA") + std::string(5, ' '));
  EXPECT_EQ(charts::field_text(record, pf::name), std::string(26, ' '));
  EXPECT_EQ(charts::field_value(record, pf::note_start), 0);
  // The father field lies before the cut and keeps its link.
  EXPECT_EQ(charts::person_link(record, pf::father), 1);
}

// No open_data_base call here. The readers then answer as they do past the end of a file: code 0
// for persons and notes, blanks for a place.
TEST_F(RecordsTest, ReadersBeforeTheDataBaseIsOpenGiveEmptyRecords) {
  EXPECT_EQ(charts::read_person_record(1), std::string(86, '\0'));
  EXPECT_EQ(charts::person_record(), std::string(86, '\0'));
  EXPECT_EQ(charts::read_place(1), std::string(20, ' '));
  EXPECT_EQ(charts::read_note_record(1), std::string(80, '\0'));
}

}  // namespace

namespace {

// A writer renames a new person file over the one a reader holds open: the reader goes on
// reading the file it opened, its records and its length alike, and the next opening of the
// data base takes the new one.
TEST_F(RecordsTest, APersonFileRenamedOverAnOpenOneIsReadAsOpenedUntilTheDataBaseIsOpenedAgain) {
  Database db;
  db.person("Anna");
  db.person("Bert");
  db.person("Carl");
  db.write();
  charts::open_data_base();
  ASSERT_EQ(charts::person_records_held(), 3);
  EXPECT_TRUE(console::still_named(charts::kPersonFile));

  const std::string kept = read_file("KINROL.DB1");
  write_file("KINROL.DB1.new", kept.substr(0, 86));
  // Writing to a second name and renaming leaves the opened file's bytes untouched. Writing
  // straight into KINROL.DB1 would change the very file the reader holds.
  ASSERT_EQ(std::rename("KINROL.DB1.new", "KINROL.DB1"), 0);
  // The name now leads to another file than the opened one, yet the count and record 3 below still
  // come from the old file.
  EXPECT_FALSE(console::still_named(charts::kPersonFile));
  EXPECT_EQ(charts::person_records_held(), 3);
  EXPECT_EQ(charts::read_person_record(3), kept.substr(2 * 86, 86));

  charts::open_data_base();
  EXPECT_TRUE(console::still_named(charts::kPersonFile));
  EXPECT_EQ(charts::person_records_held(), 1);
  // The new file holds one record, so record 3, which the old file still gave, is now past the
  // end.
  EXPECT_EQ(charts::read_person_record(3), std::string(86, '\0'));
}

}  // namespace
