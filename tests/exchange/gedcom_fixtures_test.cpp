// The import of small GEDCOM files as real programs write them, one for each way a file can
// differ from the plain case: each with the whole data base it gives (every person record
// field by field, the places, the note pads, the record identities) and every warning, and
// each data base passed by the data base check.
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "charts/database/data_base_check.h"
#include "charts/database/records.h"
#include "console/cp437.h"
#include "exchange/database_writer.h"
#include "exchange/gedcom_export.h"
#include "exchange/gedcom_import.h"
#include "exchange/person_names.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

namespace pf = charts::person_field;

// The whole import as lines: each person record cut at its fields (number, sex, father,
// mother, spouse, sequence, principal, marriage, birth and death place, the three dates,
// name, note pad start) with its identity, then the places, the note pads and the warnings,
// all in UTF-8.
std::vector<std::string> dump(const exchange::ImportedGedcom& imported) {
  // The order of the pushes below is the order of every expected list: error, records, places,
  // note pads, warnings, kept. Both sides are compared as whole vectors, so a missing, extra or
  // moved line fails the fixture; a new kind of line has to be added to the expected lists too.
  std::vector<std::string> lines;
  // None of the fixtures expects an error line, so an import that is refused shows up as a first
  // line that differs, with the fault and its line number in the test's output.
  if (!imported.error.empty()) lines.push_back("error " + std::to_string(imported.error_line) + ": " + imported.error);
  // The records are cut from the encoded files and not read from the structs in contents, so
  // column widths, padding and the starting numbers of the note pads are tested together with the
  // import.
  const exchange::RecordFiles files = exchange::encode_data_base(imported.contents);
  // The records stand end to end without a separator, so the walk steps by kPersonRecordLength. n
  // counts them from 0 beside the byte position, so record 001 is n = 0, and it serves as the
  // index into the identities.
  for (std::size_t at = 0, n = 0; at < files.db1.size(); at += charts::kPersonRecordLength, ++n) {
    const std::string record = files.db1.substr(at, charts::kPersonRecordLength);
    std::string line;
    for (const charts::Field f : {pf::number, pf::sex, pf::father, pf::mother, pf::spouse, pf::marriage_sequence,
                                  pf::principal, pf::marriage_place, pf::birth_place, pf::death_place, pf::marriage_date,
                                  pf::birth_date, pf::death_date, pf::name, pf::note_start})
      line += charts::field_text(record, f) + "|";
    // identities runs parallel to the records, not to the persons: someone married twice has two
    // entries with one xref, as @I1@ has for records 001 and 002 in the fixture with two women.
    // at() throws when there are fewer identities than records, so a short list fails the test
    // instead of being read past its end.
    const exchange::RecordIdentity& id = imported.identities.at(n);
    // The surname's place counts from 1, in characters of the stored name. In "Zoë Sjöberg" the S
    // is the fifth character and the surname has seven, hence 5+7; counted in UTF-8 bytes it would
    // be 6+8. For a cut name the place covers what is left: 24+3 is the "von" that ends the 26
    // characters of "Maximiliane Wilhelmine von".
    line += "@" + id.xref + "@ " + std::to_string(id.surname_start) + "+" + std::to_string(id.surname_length);
    // The conversion has to come after the fields are cut. In code page 437 a letter is one byte
    // and the field positions hold; in UTF-8 an ö takes two bytes and would shift each field
    // behind it.
    lines.push_back(console::cp437::to_utf8(line));
  }
  // Places are numbered from 1, as the place fields of the records name them; 0000 in a record
  // stands for no place. A birth place field of 0001 therefore refers to the line "place 1".
  for (std::size_t k = 0; k < imported.contents.places.size(); ++k)
    lines.push_back("place " + std::to_string(k + 1) + ": " + console::cp437::to_utf8(imported.contents.places[k]));
  // The number printed is that of the record that owns the note pad, not of the note line. The
  // last field of a record counts note lines through the whole data base: in the fixture with cut
  // fields record 001 has five lines, so the pad of record 002 starts at 0006.
  for (std::size_t n = 0; n < imported.contents.persons.size(); ++n)
    for (const auto& note : imported.contents.persons[n].notes)
      lines.push_back("note " + std::to_string(n + 1) + ": " + console::cp437::to_utf8(note));
  // data_of recognizes these lines and the kept line by their prefixes. Change a prefix in both
  // functions together, or the comparison after the export starts to include what was said about
  // the first file.
  for (const auto& w : imported.warnings) lines.push_back("warning " + std::to_string(w.line) + ": " + w.text);
  if (!imported.kept.empty()) lines.push_back("kept: " + imported.kept);
  return lines;
}

// The records, places, note pads and identities of a dump, without what the file said.
std::vector<std::string> data_of(std::vector<std::string> lines) {
  // An error line is left in on purpose of the comparison: if the exported text were refused, the
  // two dumps would differ. Data lines cannot be removed by accident, since they begin with a
  // record number, "place " or "note ", whatever text follows. The vector is a copy, so the
  // caller's dump stays whole.
  std::erase_if(lines, [](const std::string& line) { return line.starts_with("warning ") || line.starts_with("kept: "); });
  return lines;
}

// The rows of the table fill these members by position, so their order matters. The last two have
// defaults and most rows end after expected; a row that sets findings must also write {} for the
// options before it.
struct Fixture {
  const char* name;
  // A std::string and not a char pointer, because the UTF-16 rows hold zero bytes, at which a C
  // string would end.
  std::string bytes;
  // Dates are padded on the left to nine characters: a year alone is "     1850", a month and year
  // "  NOV1540". A year below 1000 is filled with zeros, so 4 JUL 776 becomes 04JUL0776. Blanks
  // inside the bars count, so each line must be written at full width.
  std::vector<std::string> expected;
  // With the defaults a text that does not fit, or a date such as ABT 1556, also goes to the note
  // pad. The last row turns notes_for_cuts off: the same date gives 1556 and its warning, but no
  // note line and a note start of 0000.
  exchange::ImportOptions options = {};
  // What the data base check finds: nothing, but for a data base's own damage coming back.
  std::vector<std::string> findings = {};
};

// Turns UTF-8 text into UTF-16 bytes for the fixtures; despite the parameter's name the rows pass
// letters such as ë and ö. Each character becomes one 16-bit unit, so it suits characters up to
// U+FFFF: there are no surrogate pairs, and higher bits would be dropped.
std::string utf16(const std::string& ascii, bool big_endian, bool mark) {
  // The mark is U+FEFF in the byte order of the text: FE FF for big-endian, FF FE for
  // little-endian. Without it the reader has to find the encoding from the bytes, which is what
  // the big-endian row is for.
  std::string out = mark ? (big_endian ? "\xFE\xFF" : "\xFF\xFE") : "";
  // The loop has no step of its own: next_utf8 moves i past the character it has read, by one byte
  // for Z and by two for ë.
  for (std::size_t i = 0; i < ascii.size();) {
    // The result is dereferenced without a test, so the text passed in must be valid UTF-8.
    const char32_t u = *console::cp437::next_utf8(ascii, i);
    // For ë, U+00EB, hi is 00 and lo is EB, so the little-endian text gets EB 00 and the
    // big-endian text 00 EB.
    const auto hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    // The braces make a string of exactly these two bytes, zero bytes included. With parentheses
    // the same arguments would mean hi copies of the character lo.
    out += big_endian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

// check_findings leaves its files in the current folder, and the test exports from them
// afterwards. It must therefore run before the export, once for each fixture.
class GedcomFixtureTest : public KinrollTest {
 protected:
  // The import's files written here and checked as `kinroll check` checks them: no finding.
  std::vector<std::string> check_findings(const exchange::ImportedGedcom& imported) {
    // One encoding supplies all three files, so the numbers by which they refer to each other
    // agree.
    const exchange::RecordFiles files = exchange::encode_data_base(imported.contents);
    write_options_file();
    // All the files are written again for each fixture, also when one has no content; otherwise
    // the text of the fixture before would be checked along with the new records.
    write_file("KINROL.DB1", files.db1);
    write_file("KINROL.DB2", files.db2);
    write_file("KINROL.DB4", files.db4);
    std::vector<std::string> findings;
    // An import without persons is expected to be reported as an empty data base, so that one
    // finding is dropped for it. If the import has persons, the same finding means that they were
    // lost on the way to the files, and it is kept and fails the test.
    for (const auto& finding : charts::check_data_base(".").findings)
      if (finding.kind != charts::FindingKind::empty_data_base || !imported.contents.persons.empty())
        findings.push_back(console::cp437::to_utf8(charts::finding_line(finding)).substr(2));  // without "./"
    return findings;
  }
};


// Each fixture passes three stages: the import is compared line by line, its data base is written
// out and checked, and that data base is exported and imported again. The later stages build on
// the files and identities of the earlier ones, so their order is fixed.
TEST_F(GedcomFixtureTest, EachFileGivesItsWholeDataBaseAndWarnings) {
  // Some literals are broken in two after a hex escape, as in "\xEA" "Akerlund". An escape takes
  // in every hex digit that follows, so an A, a, b, e or 0 directly behind it would become part of
  // the number; before letters such as o or l no break is needed.
  const std::vector<Fixture> fixtures{
      {"PAF: ANSEL with diacritics before their letters, a vertical tab in a note, CR LF",
       "0 HEAD\r\n1 SOUR PAF\r\n2 VERS 5.2.18.0\r\n1 GEDC\r\n2 VERS 5.5\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR ANSEL\r\n"
       "0 @I1@ INDI\r\n1 NAME J\xE8ons /\xEA" "Akerlund/\r\n1 SEX M\r\n1 BIRT\r\n2 DATE 4 JUL 1776\r\n2 PLAC V\xE8" "aster\xEA" "as\r\n"
       "1 NOTE Smith at Uppsala.\vDied poor in Sala.\r\n"
       "0 @I2@ INDI\r\n1 NAME Ren\xE2" "ee /\xA5lund/\r\n1 SEX F\r\n"
       "0 TRLR\r\n",
       {
           "001|1|000|000|000|1|000|0000|0001|0000|         |04JUL1776|         |Jöns Åkerlund             |0001|@I1@ 6+8",
           "002|2|000|000|000|1|000|0000|0000|0000|         |         |         |Renée Ælund               |0000|@I2@ 7+5",
           "place 1: Västerås",
           "note 1: Smith at Uppsala.",
           "note 1: Died poor in Sala.",
           "warning 14: a vertical tab in the text read as a line break",
       }},
      {"Family Tree Maker: UTF-16 little-endian with its mark, CR LF, CHAR UNICODE",
       utf16("0 HEAD\r\n1 SOUR FTW\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Zoë /Sjöberg/\r\n1 SEX F\r\n"
             "1 BIRT\r\n2 DATE 12 MAR 1850\r\n2 PLAC Göteborg\r\n0 TRLR\r\n", false, true),
       {
           "001|2|000|000|000|1|000|0000|0001|0000|         |12MAR1850|         |Zoë Sjöberg               |0000|@I1@ 5+7",
           "place 1: Göteborg",
       }},
      {"UTF-16 big-endian without a mark: its zero bytes show it",
       utf16("0 HEAD\n1 CHAR UNICODE\n0 @I1@ INDI\n1 NAME Zoë /Sjöberg/\n0 TRLR\n", true, false), {
           "001| |000|000|000|1|000|0000|0000|0000|         |         |         |Zoë Sjöberg               |0000|@I1@ 5+7",
       }},
      {"CHAR UNICODE on UTF-8 bytes, as RootsMagic exports have it: the bytes are trusted, with one warning",
       "0 HEAD\n1 SOUR RootsMagic\n1 CHAR UNICODE\n0 @I1@ INDI\n1 NAME Zoë /Sjöberg/\n1 NOTE Född i Göteborg\n0 TRLR\n", {
           "001| |000|000|000|1|000|0000|0000|0000|         |         |         |Zoë Sjöberg               |0001|@I1@ 5+7",
           "note 1: Född i Göteborg",
           "warning 3: 1 CHAR UNICODE names UTF-16, but the bytes are UTF-8: read as UTF-8",
       }},
      {"CHAR ANSEL on plain ASCII: ASCII is ANSEL, nothing to say",
       "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Anna /Lind/\n0 TRLR\n", {
           "001| |000|000|000|1|000|0000|0000|0000|         |         |         |Anna Lind                 |0000|@I1@ 6+4",
       }},
      {"a UTF-8 byte order mark decides over 1 CHAR IBMPC",
       "\xEF\xBB\xBF" "0 HEAD\n1 CHAR IBMPC\n0 @I1@ INDI\n1 NAME Anna /Sjöberg/\n0 TRLR\n", {
           "001| |000|000|000|1|000|0000|0000|0000|         |         |         |Anna Sjöberg              |0000|@I1@ 6+7",
           "warning 2: 1 CHAR IBMPC, but the file begins with UTF-8's byte order mark: read as UTF-8",
       }},
      {"hand-edited: a level jump, a note broken without a level, a blank line, a control byte",
       "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Lind/\n1 BIRT\n3 DATE 1850\n1 NOTE Sailed to\nBoston in 1850.\n\n"
       "1 DEAT\n2 PLAC Sa\x01la\n0 TRLR\n", {
           "001| |000|000|000|1|000|0000|0000|0001|         |     1850|         |Anna Lind                 |0001|@I1@ 6+4",
           "place 1: Sala",
           "note 1: Sailed to",
           "note 1: Boston in 1850.",
           "warning 6: the level 3 jumps by more than one (the line before is level 1); read as level 2",
           "warning 8: a line without a level number inside a text; read as the text's next line",
           "warning 9: a blank line stepped over",
           "warning 11: control bytes in the line left out",
       }},
      {"Cyrillic, Greek and Chinese transliterated, then the nearest code page 437 letter; ? where nothing fits",
       "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Пётр /Зыков/\n1 BIRT\n2 PLAC Αθήνα\n"
       "0 @I2@ INDI\n1 NAME 王 /李/\n1 NOTE Łódź ✝ 🙂\n0 TRLR\n", {
           "001| |000|000|000|1|000|0000|0001|0000|         |         |         |Pëtr Zykov                |0000|@I1@ 6+5",
           "002| |000|000|000|1|000|0000|0000|0000|         |         |         |wáng li                   |0001|@I2@ 6+2",
           "place 1: Athena",
           "note 2: Lódz ? ?",
           "warning 4: characters outside code page 437 replaced in the name of @I1@ (Пётр Зыков): \"Пётр Зыков\"",
           "warning 6: characters outside code page 437 replaced in the birth place of @I1@ (Пётр Зыков): \"Αθήνα\"",
           "warning 8: characters outside code page 437 replaced in the name of @I2@ (王 李): \"王 李\"",
           "warning 9: characters outside code page 437 replaced in the note pad of @I2@ (王 李)",
       }},
      {"names written without a blank at the slash, and GIVN and SURN alone",
       "0 HEAD\n0 @I1@ INDI\n1 NAME Henry William/Windsor/\n0 @I2@ INDI\n1 NAME /Sjöberg/, Anders\n"
       "0 @I3@ INDI\n1 NAME Lewis Anderson /Garner/ von\n0 @I4@ INDI\n1 NAME\n2 GIVN Karin\n2 SURN Berg\n0 TRLR\n", {
           "001| |000|000|000|1|000|0000|0000|0000|         |         |         |Henry William Windsor     |0000|@I1@ 15+7",
           "002| |000|000|000|1|000|0000|0000|0000|         |         |         |Sjöberg, Anders           |0000|@I2@ 1+7",
           "003| |000|000|000|1|000|0000|0000|0000|         |         |         |Lewis Anderson Garner von |0000|@I3@ 16+6",
           "004| |000|000|000|1|000|0000|0000|0000|         |         |         |Karin Berg                |0000|@I4@ 7+4",
       }},
      {"Legacy: two DATE and two PLAC lines in one event, a dual year, an impossible day",
       "0 HEAD\n1 SOUR Legacy\n0 @I1@ INDI\n1 NAME Olof /Lind/\n1 BIRT\n2 DATE 17 MAR 1472/73\n2 DATE 1 APR 1473\n"
       "2 PLAC Uppsala\n2 PLAC Sala\n1 DEAT\n2 DATE 31 NOV 1540\n0 @I2@ INDI\n1 NAME Eva /Lind/\n1 BIRT\n2 DATE 29 FEB 1900\n0 TRLR\n", {
           "001| |000|000|000|1|000|0000|0001|0000|         |17MAR1473|  NOV1540|Olof Lind                 |0001|@I1@ 6+4",
           "002| |000|000|000|1|000|0000|0000|0000|         |  FEB1900|         |Eva Lind                  |0003|@I2@ 5+4",
           "place 1: Uppsala",
           "note 1: Birth: 17 MAR 1472/73",
           "note 1: Death: 31 NOV 1540",
           "note 2: Birth: 29 FEB 1900",
           "warning 6: the birth date of @I1@ (Olof Lind): \"17 MAR 1472/73\": the dual year 1472/73 is kept as 1473, the new-style year",
           "warning 7: a second DATE of this BIRT; the first (line 6) is kept",
           "warning 9: a second PLAC of this BIRT; the first (line 8) is kept",
           "warning 11: the death date of @I1@ (Olof Lind): \"31 NOV 1540\": NOV 1540 has no day 31: kept as NOV 1540",
           "warning 15: the birth date of @I2@ (Eva Lind): \"29 FEB 1900\": FEB 1900 has no day 29: kept as FEB 1900",
       }},
      {"cut fields: the whole text in the note pad, a cut ending in no blank or comma",
       "0 HEAD\n0 @I1@ INDI\n1 NAME Maximiliane Wilhelmine /von Hohenzollern/\n1 BIRT\n2 DATE ABT 1556\n"
       "2 PLAC Sankt Peterburg, Russian Empire\n1 NOTE Her own note.\n0 @I2@ INDI\n1 NAME Anna /Lind/\n1 BIRT\n"
       "2 PLAC Sankt Peterburg, Russian Empire\n0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 DATE BEF 1580\n0 TRLR\n", {
           "001| |000|000|002|1|000|0000|0001|0000|     1580|     1556|         |Maximiliane Wilhelmine von|0001|@I1@ 24+3",
           "002| |000|000|001|1|000|0000|0001|0000|     1580|         |         |Anna Lind                 |0006|@I2@ 6+4",
           "place 1: Sankt Peterburg, Rus",
           "note 1: Her own note.",
           "note 1: Name: Maximiliane Wilhelmine von Hohenzollern",
           "note 1: Birth: about 1556",
           "note 1: Birth place: Sankt Peterburg, Russian Empire",
           "note 1: Marriage: before 1580",
           "note 2: Birth place: Sankt Peterburg, Russian Empire",
           "note 2: Marriage: before 1580",
           "warning 3: the name of @I1@ (Maximiliane Wilhelmine von Hohenzollern) is cut to 26 characters",
           "warning 5: the birth date of @I1@ (Maximiliane Wilhelmine von Hohenzollern): \"ABT 1556\" kept as its base date",
           "warning 6: the birth place of @I1@ (Maximiliane Wilhelmine von Hohenzollern) is cut to 20 characters: \"Sankt Peterburg, Russian Empire\"",
           "warning 16: the marriage date of @I1@ (Maximiliane Wilhelmine von Hohenzollern): \"BEF 1580\" kept as its base date",
       }},
      {"GEDCOM 7: shared notes (SNOTE) and @VOID@",
       "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 NAME Anna /Lind/\n1 SNOTE @N1@\n1 FAMC @VOID@\n"
       "0 @I2@ INDI\n1 NAME Nils /Lind/\n1 FAMC @F1@\n0 @F1@ FAM\n1 HUSB @VOID@\n1 WIFE @I1@\n1 CHIL @I2@\n"
       "0 @N1@ SNOTE Shared by the whole family.\n1 CONT Second line.\n0 TRLR\n", {
           "001| |000|000|000|1|000|0000|0000|0000|         |         |         |Anna Lind                 |0001|@I1@ 6+4",
           "002| |000|001|000|1|000|0000|0000|0000|         |         |         |Nils Lind                 |0000|@I2@ 6+4",
           "note 1: Shared by the whole family.",
           "note 1: Second line.",
       }},
      {"a husband and wife that are one INDI: the WIFE link is left out",
       "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Lind/\n1 SEX F\n0 @I2@ INDI\n1 NAME Nils /Lind/\n"
       "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I1@\n1 CHIL @I2@\n0 TRLR\n", {
           "001|2|000|000|000|1|000|0000|0000|0000|         |         |         |Anna Lind                 |0000|@I1@ 6+4",
           "002| |000|001|000|1|000|0000|0000|0000|         |         |         |Nils Lind                 |0000|@I2@ 6+4",
           "warning 9: @I1@ is both husband and wife of @F1@; the WIFE link is left out",
       }},
      {"Kinroll's own forms read back: @@ in a note, a date text, a marriage of one spouse",
       "0 HEAD\n1 SOUR KINROLL\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Lind/\n1 SEX F\n1 BIRT\n2 DATE (Höst 1901)\n"
       "1 NOTE @@Lind@@ of Sala\n1 FAMS @F1@\n0 @F1@ FAM\n1 WIFE @I1@\n1 MARR\n2 DATE 4 JUL 776\n2 PLAC Sala\n0 TRLR\n", {
           "001|2|000|000|000|1|000|0001|0000|0000|04JUL0776|Höst 1901|         |Anna Lind                 |0001|@I1@ 6+4",
           "place 1: Sala",
           "note 1: @Lind@ of Sala",
       },
       {},
       {"KINROL.DB1 record 1, birth date: \"Höst 1901\" is not a date DDMMMYYYY such as 04JUL1776"}},
      {"a date phrase of another program is no date: the note pad keeps it",
       "0 HEAD\n1 SOUR GRAMPS\n0 @I1@ INDI\n1 NAME Anna /Lind/\n1 SEX F\n1 BIRT\n2 DATE (Höst 1901)\n0 TRLR\n", {
           "001|2|000|000|000|1|000|0000|0000|0000|         |         |         |Anna Lind                 |0001|@I1@ 6+4",
           "note 1: Birth: Höst 1901",
           "warning 7: the birth date of @I1@ (Anna Lind): the date phrase (Höst 1901) is not a date the data base can hold and is not kept",
       }},
      {"two women as HUSB and WIFE, and a woman as HUSB with a man as WIFE",
       "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Lind/\n1 SEX F\n0 @I2@ INDI\n1 NAME Eva /Berg/\n1 SEX F\n"
       "0 @I3@ INDI\n1 NAME Karl /Lind/\n1 SEX M\n0 @I4@ INDI\n1 NAME Nils /Lind/\n0 @I5@ INDI\n1 NAME Olle /Lind/\n"
       "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I4@\n0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @I5@\n0 TRLR\n", {
           "001|2|000|000|003|1|000|0000|0000|0000|         |         |         |Anna Lind                 |0000|@I1@ 6+4",
           "002|2|000|000|004|2|001|0000|0000|0000|         |         |         |Anna Lind                 |0000|@I1@ 6+4",
           "003|2|000|000|001|1|000|0000|0000|0000|         |         |         |Eva Berg                  |0000|@I2@ 5+4",
           "004|1|000|000|002|1|000|0000|0000|0000|         |         |         |Karl Lind                 |0000|@I3@ 6+4",
           "005| |000|003|000|1|000|0000|0000|0000|         |         |         |Nils Lind                 |0000|@I4@ 6+4",
           "006| |004|002|000|1|000|0000|0000|0000|         |         |         |Olle Lind                 |0000|@I5@ 6+4",
           "warning 15: @I1@ (Anna Lind) is recorded as a woman and cannot be the father of the children of @F1@; that parent link is left out",
       }},
      {"an empty data base's export: an empty data base",
       "0 HEAD\n1 SOUR KINROLL\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @U1@ SUBM\n1 NAME Kinroll\n0 TRLR\n", {
           "warning 8: the file holds no INDI record: the data base is empty",
       }},
      {"--no-notes-for-cuts",
       "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Lind/\n1 BIRT\n2 DATE ABT 1556\n0 TRLR\n", {
           "001| |000|000|000|1|000|0000|0000|0000|         |     1556|         |Anna Lind                 |0000|@I1@ 6+4",
           "warning 5: the birth date of @I1@ (Anna Lind): \"ABT 1556\" kept as its base date",
       }, {.root = "", .notes_for_cuts = false}},
  };
  // An example of how the parents are traced, from the row with two women. In @F1@ both are women,
  // so Nils gets mother 003 and father 000, with a warning. In @F2@ the woman stands as HUSB and
  // the man as WIFE: Olle gets father 004 and mother 002, the parents by their sex, without a
  // warning. 002 is Anna's second record, the one for that marriage.
  for (const auto& fixture : fixtures) {
    // The name is added to each failure in this pass of the loop; without it a difference in one
    // row could not be told from another's.
    SCOPED_TRACE(fixture.name);
    const exchange::ImportedGedcom imported = exchange::import_gedcom(fixture.bytes, fixture.options);
    // The comparison covers warnings too, so their number matters as well as their text. BEF 1580
    // is one line in the file and gives one warning, at @I1@, though the marriage date stands in
    // both records and both note pads receive "Marriage: before 1580".
    EXPECT_EQ(dump(imported), fixture.expected);
    // A refused import has no data base to check or export. The refusal itself has been compared
    // above.
    if (!imported.error.empty()) continue;
    // Besides comparing, this call writes the files that the export below reads. One row expects a
    // finding: the text "Höst 1901" comes back into the date field from Kinroll's own form, though
    // the check does not accept it as a date.
    EXPECT_EQ(check_findings(imported), fixture.findings);
    // Exported (with the record identities) and imported again, the data base is the same.
    charts::open_data_base_folder(".");
    // The identities carry what the records alone do not hold: the xref of each person and where
    // the surname stands. For "Lewis Anderson Garner von" the name by itself would give "von", and
    // the second import would then not show 16+6 again.
    const exchange::ExportedGedcom exported =
        exchange::export_gedcom(charts::check_data_base("."), "02-25-1986", "3.02", imported.identities);
    // Compared with an empty list instead of tested with empty(), so that a failure prints the
    // warnings.
    EXPECT_EQ(exported.warnings, std::vector<std::string>{});
    // Warnings are left out because those of the first import speak of lines in the original text.
    // The second import runs with default options even for the row without notes for cuts: the
    // dumps can agree there only if the exported date 1556 brings no new note. The exported text
    // is printed on failure, as it exists nowhere else.
    EXPECT_EQ(data_of(dump(exchange::import_gedcom(exported.text))), data_of(dump(imported))) << exported.text;
  }
}

// The cases go through the rules in order of precedence: a given place, then the comma, then the
// last word.
TEST(PersonNames, TheSurnameIsWhereTheIdentitiesSayOrByTheCommaOrTheLastWord) {
  // The place counts from 1: "Lewis Anderson " takes 15 characters, so the G is the 16th and six
  // characters give Garner.
  EXPECT_EQ(exchange::surname_of("Lewis Anderson Garner von", 16, 6), "Garner");
  // A surname of two words can be found by its place alone; by the last word it would be Essen.
  EXPECT_EQ(exchange::surname_of("Carl Gustaf von Essen", 13, 9), "von Essen");
  // The same name as in the first case, now without a place, so that the last word decides.
  EXPECT_EQ(exchange::surname_of("Lewis Anderson Garner von"), "von");
  // With a comma the surname is what stands before it, and the last word, Anders, is not used. The
  // byte 94 is ö in code page 437, the form in which names are stored.
  EXPECT_EQ(exchange::surname_of("Sj\x94" "berg, Anders"), "Sj\x94" "berg");
  EXPECT_EQ(exchange::surname_of("Anna Lind", 20, 4), "Lind");  // a place past the name: the rule
  // An empty name has no last word to take and gives an empty surname.
  EXPECT_EQ(exchange::surname_of(""), "");
}

}  // namespace
}  // namespace kinroll_test
