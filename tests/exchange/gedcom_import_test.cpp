// The import from GEDCOM text: persons numbered in sequence with their marriage records, the
// faults that stop it with a line number, the warnings it goes on after, the character sets,
// and the 999 records nearest the root.
#include "exchange/gedcom_import.h"

#include <algorithm>
#include <string>
#include <vector>

#include "charts/database/records.h"
#include "tests/support/harness.h"

namespace kinroll_test {
namespace {

namespace pf = charts::person_field;

// A person record cut at its field boundaries: number, sex, father, mother, spouse, sequence,
// principal, the three place numbers, the three dates, name, note pad start.
std::string record_line(const std::string& record) {
  // The fields are joined with their padding, so an empty field shows as blanks or zeros of its
  // full width, and a field that is shifted by one column is seen at once.
  std::string line;
  for (const charts::Field f : {pf::number, pf::sex, pf::father, pf::mother, pf::spouse, pf::marriage_sequence,
                                pf::principal, pf::marriage_place, pf::birth_place, pf::death_place, pf::marriage_date,
                                pf::birth_date, pf::death_date, pf::name, pf::note_start}) {
    // The bar goes between fields and not after the last one, so the expected lines here end with
    // the note start; they cannot be exchanged with lines that end in a bar.
    if (!line.empty()) line += '|';
    line += charts::field_text(record, f);
  }
  return line;
}

std::vector<std::string> person_lines(const exchange::ImportedGedcom& imported) {
  // Encoding first means that the tests see the records as they are stored, not the structs they
  // are made from.
  const std::string db1 = exchange::encode_data_base(imported.contents).db1;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < db1.size(); at += charts::kPersonRecordLength)
    lines.push_back(record_line(db1.substr(at, charts::kPersonRecordLength)));
  return lines;
}

// The line number stands in front of the text, so a warning with the right words but at the wrong
// place in the file also fails.
std::vector<std::string> warning_lines(const exchange::ImportedGedcom& imported) {
  std::vector<std::string> lines;
  for (const auto& w : imported.warnings) lines.push_back(std::to_string(w.line) + ": " + w.text);
  return lines;
}

const std::string kHead = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";

// The child stands first in the file and its father married twice: the parents come first in
// the data base, the father's second marriage in the record behind his principal record, and
// the child of that marriage names that record.
TEST(GedcomImport, PersonsAreNumberedParentsFirstWithFurtherMarriagesBehindThePrincipalRecord) {
  // How the numbers come about: Karin is 001, Olof 002 for his first marriage and 003 for his
  // second, Maria 004 and Nils 005. The spouse fields pair 001 with 002 and 003 with 004. Record
  // 003 has sequence 2 and principal 002, repeats Olof's birth, but has note start 0000, since the
  // note pad belongs to the principal record. Nils names 003 as his father because he comes from
  // the second marriage.
  const std::string gedcom = kHead +
                             "0 @C@ INDI\n1 NAME Nils /Lind/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1813\n1 FAMC @F2@\n"
                             "0 @K@ INDI\n1 NAME Karin /Berg/\n1 SEX F\n1 FAMS @F1@\n"
                             "0 @O@ INDI\n1 NAME Olof /Lind/\n1 SEX M\n1 BIRT\n2 DATE 4 JUL 1776\n2 PLAC Västerås\n"
                             "1 NOTE Smith at Uppsala.\n2 CONT Died poor.\n1 FAMS @F1@\n1 FAMS @F2@\n"
                             "0 @M@ INDI\n1 NAME Maria\n1 SEX F\n1 DEAT\n2 PLAC Uppsala\n1 FAMS @F2@\n"
                             "0 @F1@ FAM\n1 HUSB @O@\n1 WIFE @K@\n1 MARR\n2 DATE 12 MAY 1800\n2 PLAC Uppsala\n"
                             "0 @F2@ FAM\n1 HUSB @O@\n1 WIFE @M@\n1 MARR\n2 DATE JUN 1812\n1 CHIL @C@\n"
                             "0 TRLR\n";
  const exchange::ImportedGedcom imported = exchange::import_gedcom(gedcom);
  // The lines below index into the persons, so a refused import has to end the test here.
  ASSERT_EQ(imported.error, "");
  // Nine blanks are an empty date field.
  const std::string blank(9, ' ');
  EXPECT_EQ(person_lines(imported), (std::vector<std::string>{
      "001|2|000|000|002|1|000|0001|0000|0000|12MAY1800|" + blank + "|" + blank + "|Karin Berg                |0000",
      "002|1|000|000|001|1|000|0001|0002|0000|12MAY1800|04JUL1776|" + blank + "|Olof Lind                 |0001",
      "003|1|000|000|004|2|002|0000|0002|0000|  JUN1812|04JUL1776|" + blank + "|Olof Lind                 |0000",
      "004|2|000|000|003|1|000|0000|0000|0001|  JUN1812|" + blank + "|" + blank + "|Maria                     |0000",
      "005|1|003|004|000|1|000|0000|0000|0000|" + blank + "|01JAN1813|" + blank + "|Nils Lind                 |0000",
  }));
  // Uppsala is number 1 although Västerås comes earlier in the file. It is stored once, though the
  // marriage of 1800 and Maria's death both name it. The bytes 84 and 86 are ä and å in code page
  // 437.
  EXPECT_EQ(imported.contents.places, (std::vector<std::string>{"Uppsala", "V\x84ster\x86s"}));
  // Index 1 is record 002, Olof's principal record: record numbers are one higher than positions
  // in the vector.
  EXPECT_EQ(imported.contents.persons[1].notes, (std::vector<std::string>{"Smith at Uppsala.", "Died poor."}));
  // Persons are counted, not records: Olof's two records count once, so five records give four
  // persons.
  EXPECT_EQ(imported.persons, 4);
  // Each marriage stands in two records, one for each spouse, and is counted once.
  EXPECT_EQ(imported.marriages, 2);
  EXPECT_EQ(imported.note_lines, 2);
  // The text behind << is evaluated when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(imported.warnings.empty()) << imported.warnings.front().text;
}

// Only what cannot be a GEDCOM file at all is refused; everything else is read with warnings.
TEST(GedcomImport, FilesThatCannotBeReadAreRefusedWithTheirLine) {
  struct Case {
    // Held as std::string with explicit lengths, since two of the cases contain runs of NUL bytes.
    std::string bytes;
    // Zero marks a fault in the option rather than in a line of the file; the loop below also uses
    // it to decide which case is given a root.
    int line;
    std::string error;
  };
  const std::vector<Case> cases{
      {"Dear cousin,\n0 HEAD\n", 1, "this is not a GEDCOM file: it does not begin with a level number (\"0 HEAD\")"},
      {std::string(64, '\0'), 1, "this is not a GEDCOM file: it holds a run of NUL bytes"},
      {kHead + "0 @I1@ INDI\n1 NAME An" + std::string(20, '\0') + "na\n0 TRLR\n", 7,
       "this is not a GEDCOM file: it holds a run of NUL bytes"},
      {"1 HEAD\n", 1, "the first line is level 1, not 0"},
      {"0 @S1@ SOUR\n0 TRLR\n", 2, "the file holds no INDI record, so there is no person to import"},
      {kHead + "0 @I1@ INDI\n0 TRLR\n", 0, "--root @I9@: the file has no INDI record of that name"},
  };
  for (const auto& c : cases) {
    // The root is passed as I9, without the @ signs, and the error still names it @I9@. The other
    // cases get an empty root, so that their own fault is the one reported.
    const exchange::ImportedGedcom imported = exchange::import_gedcom(c.bytes, {.root = c.line == 0 ? "I9" : "", .notes_for_cuts = true});
    EXPECT_EQ(imported.error, c.error) << c.bytes;
    EXPECT_EQ(imported.error_line, c.line) << c.bytes;
    // A refused file must leave no persons behind, not even those read before the fault.
    EXPECT_TRUE(imported.contents.persons.empty());
  }
}

TEST(GedcomImport, WhatDoesNotFitIsAWarningWithItsLine) {
  const std::string gedcom =
      kHead +                                                                  // lines 1-5
      "0 @I1@ INDI\n"                                                          // 6
      "1 NAME Maximiliane Wilhelmine /von Hohenzollern/\n"                     // 7
      "1 SEX F\n"                                                              // 8
      "1 BIRT\n2 DATE ABT 1800\n2 PLAC Sankt Peterburg, Russian Empire\n"      // 9-11
      "1 _UID 1234\n"                                                          // 12
      "1 FAMC @F9@\n"                                                          // 13
      "1 FAMC @F1@\n"                                                          // 14
      "1 FAMC @F2@\n"                                                          // 15
      "0 @I2@ INDI\n1 NAME Łukasz /Dvořák/\n1 NOTE " + std::string(300, 'x') + "\n"  // 16-18
      "2 CONT 1\n2 CONT 2\n2 CONT 3\n2 CONT 4\n2 CONT 5\n2 CONT 6\n2 CONT 7\n"  // 19-25
      "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n"                                  // 26-28
      "0 @F2@ FAM\n1 WIFE @I1@\n1 CHIL @I9@\n1 _STAT x\n1 _STAT y\n";          // 29-33, no TRLR
  const exchange::ImportedGedcom imported = exchange::import_gedcom(gedcom);
  ASSERT_EQ(imported.error, "");
  // The numbers traced: "1 NOTE " and 300 letters make 307 characters. At 72 to a line the 300
  // letters fill five lines, four full and one of 12; with the seven CONT lines that is 12, two
  // more than a note pad holds. The two _STAT lines share one warning, placed at the first of
  // them. The missing TRLR is reported at the last line read.
  const std::vector<std::string> expected{
      "7: the name of @I1@ (Maximiliane Wilhelmine von Hohenzollern) is cut to 26 characters",
      "10: the birth date of @I1@ (Maximiliane Wilhelmine von Hohenzollern): \"ABT 1800\" kept as its base date",
      "11: the birth place of @I1@ (Maximiliane Wilhelmine von Hohenzollern) is cut to 20 characters: "
      "\"Sankt Peterburg, Russian Empire\"",
      "12: custom tag INDI _UID not kept",
      "13: FAMC @F9@ names no FAM record; the link is left out",
      "15: @I1@ is a child in two families; only @F1@ is kept",
      "17: characters outside code page 437 replaced in the name of @I2@ (Łukasz Dvořák): \"Łukasz Dvořák\"",
      "18: the line is 307 characters long, more than GEDCOM's 255; read whole",
      "18: the note pad of @I2@ (Łukasz Dvořák) holds 12 lines of 72 characters; the lines after the 10th are not kept",
      "31: CHIL @I9@ names no INDI record; the link is left out",
      "32: custom tag FAM _STAT not kept (2 times, the first here)",
      "33: the file has no TRLR line at its end; read to the end",
  };
  // The warnings come in the order of their lines, whichever step of the import raised them, and
  // the whole list must match.
  EXPECT_EQ(warning_lines(imported), expected);
  // Łukasz is second in the file but first in the data base, as the father of @I1@. Ł and ř become
  // their nearest letters L and r, while á exists in code page 437, as byte A0, and stays.
  EXPECT_EQ(imported.contents.persons[0].name, "Lukasz Dvor\xA0k");
}

TEST(GedcomImport, ACycleOfParentLinksIsBrokenAtTheLinkThatClosesIt) {
  const std::string gedcom = kHead +
                             "0 @A@ INDI\n1 NAME Anna /A/\n1 FAMC @F2@\n"
                             "0 @B@ INDI\n1 NAME Bo /B/\n1 FAMC @F1@\n"
                             "0 @F1@ FAM\n1 HUSB @A@\n1 CHIL @B@\n"
                             "0 @F2@ FAM\n1 HUSB @B@\n1 CHIL @A@\n0 TRLR\n";
  const exchange::ImportedGedcom imported = exchange::import_gedcom(gedcom);
  ASSERT_EQ(imported.error, "");
  EXPECT_EQ(warning_lines(imported),
            (std::vector<std::string>{"11: the parents of @B@ (Bo B) are among @B@ (Bo B)'s own descendants (a cycle of "
                                      "parent links); this link is left out"}));
  // The count is asserted before the records are indexed. Breaking the cycle costs a link, not a
  // person.
  ASSERT_EQ(imported.contents.persons.size(), 2u);
  // Bo, no longer a child, comes first; Anna is his daughter.
  EXPECT_EQ(imported.contents.persons[0].name, "Bo B");
  // A father is given by record number, so 1 is Bo at index 0.
  EXPECT_EQ(imported.contents.persons[1].father, 1);
  EXPECT_EQ(imported.contents.persons[0].father, 0);
}

TEST(GedcomImport, UTF8WithItsMarkAnsiAndIbmpcTextAllGiveTheSameName) {
  // The four ways to the same name: a UTF-8 mark; CHAR ANSI with ö as F6; the same byte without
  // any CHAR line, where a lone F6 is not valid UTF-8; and CHAR IBMPC with ö as 94. The last also
  // has CR LF and the DOS end-of-file byte 1A, which must not be taken for a further line.
  const std::vector<std::string> files{
      "\xEF\xBB\xBF" + kHead + "0 @I1@ INDI\n1 NAME J\xC3\xB6ns /Nystr\xC3\xB6m/\n0 TRLR\n",
      "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME J\xF6ns /Nystr\xF6m/\n0 TRLR\n",
      "0 HEAD\n0 @I1@ INDI\n1 NAME J\xF6ns /Nystr\xF6m/\n0 TRLR\n",
      "0 HEAD\r\n1 CHAR IBMPC\r\n0 @I1@ INDI\r\n1 NAME J\x94ns /Nystr\x94m/\r\n0 TRLR\r\n\x1A",
  };
  for (const auto& file : files) {
    const exchange::ImportedGedcom imported = exchange::import_gedcom(file);
    ASSERT_EQ(imported.error, "") << file;
    ASSERT_EQ(imported.contents.persons.size(), 1u);
    // Whatever the source encoding, the stored name is in code page 437, where ö is 94.
    EXPECT_EQ(imported.contents.persons[0].name, "J\x94ns Nystr\x94m") << file;
    // None of the four is unusual enough for a warning, not even the one that names no character
    // set.
    EXPECT_TRUE(imported.warnings.empty()) << file << imported.warnings.front().text;
  }
}

// Ten marriages: the principal record and eight further records hold nine; the tenth is
// left out for both spouses, so each spouse link points back, and its child keeps both parents.
TEST(GedcomImport, MoreMarriagesThanRecordsAllowAreLeftOutForBothSpouses) {
  std::string gedcom = kHead + "0 @H@ INDI\n1 NAME Henrik /Often/\n1 SEX M\n";
  for (int i = 1; i <= 10; ++i) gedcom += "0 @W" + std::to_string(i) + "@ INDI\n1 NAME Wife " + std::to_string(i) + "\n1 SEX F\n";
  gedcom += "0 @C@ INDI\n1 NAME Last /Child/\n";
  for (int i = 1; i <= 10; ++i)
    gedcom += "0 @F" + std::to_string(i) + "@ FAM\n1 HUSB @H@\n1 WIFE @W" + std::to_string(i) + "@\n" + (i == 10 ? "1 CHIL @C@\n" : "");
  gedcom += "0 TRLR\n";
  const exchange::ImportedGedcom imported = exchange::import_gedcom(gedcom);
  ASSERT_EQ(imported.error, "");
  EXPECT_EQ(warning_lines(imported),
            (std::vector<std::string>{"68: @H@ (Henrik Often) has more than 9 marriages, the most a person's records hold: the "
                                      "marriage @F10@ with @W10@ (Wife 10) is not kept (its children keep their parents)"}));
  const auto& persons = imported.contents.persons;
  // Nine records for Henrik, one for each of the ten wives and one for the child. The tenth wife
  // keeps her record though her marriage is not kept.
  ASSERT_EQ(persons.size(), 9u + 10u + 1u);
  for (std::size_t n = 0; n < persons.size(); ++n) {
    // Each spouse number must lead to a record that names this one in return. Zero means no
    // spouse, as for the child and the tenth wife, and would otherwise index before the start of
    // the vector.
    const int spouse = persons[n].spouse;
    if (spouse == 0) continue;
    EXPECT_EQ(persons[static_cast<std::size_t>(spouse - 1)].spouse, static_cast<int>(n) + 1) << n + 1;
  }
  // Index 0 is the principal record; indexes 1 to 8 are the further marriages, with sequence 2 to
  // 9, each pointing back to record 1.
  for (int k = 1; k < 9; ++k) {
    EXPECT_EQ(persons[static_cast<std::size_t>(k)].sequence, k + 1);
    EXPECT_EQ(persons[static_cast<std::size_t>(k)].principal, 1);
  }
  EXPECT_EQ(persons[persons.size() - 2].name, "Wife 10");
  EXPECT_EQ(persons[persons.size() - 2].spouse, 0);
  EXPECT_EQ(persons.back().name, "Last Child");
  // There is no record for the tenth marriage, so the child names Henrik's principal record as its
  // father.
  EXPECT_EQ(persons.back().father, 1);
  // The mother is the last record but one: of 20 records she is at index 18, which is number 19.
  EXPECT_EQ(persons.back().mother, static_cast<int>(persons.size()) - 1);
  EXPECT_EQ(imported.marriages, 9);
}

// A line of descent of 1500 persons, each the only child of the one before: the 999 records
// kept are those nearest the root, 600 generations down the line.
TEST(GedcomImport, ALargeTreeKeepsThe999RecordsNearestTheRoot) {
  std::string gedcom = kHead;
  // Family i joins person i to person i + 1, so each person after the first names the family
  // before it, and the loop for the families stops one short of 1500.
  for (int i = 1; i <= 1500; ++i) {
    gedcom += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P" + std::to_string(i) + " /Line/\n";
    if (i > 1) gedcom += "1 FAMC @F" + std::to_string(i - 1) + "@\n";
  }
  for (int i = 1; i < 1500; ++i)
    gedcom += "0 @F" + std::to_string(i) + "@ FAM\n1 HUSB @I" + std::to_string(i) + "@\n1 CHIL @I" + std::to_string(i + 1) + "@\n";
  gedcom += "0 TRLR\n";
  // The root is given with its @ signs here; the form without them is accepted too.
  const exchange::ImportedGedcom imported = exchange::import_gedcom(gedcom, {.root = "@I600@"});
  ASSERT_EQ(imported.error, "");
  EXPECT_EQ(imported.persons, 999);
  // The rest of the 1500 after 999 records; with one parent in each family there are no marriages,
  // so a person takes exactly one record.
  EXPECT_EQ(imported.left_out, 501);
  ASSERT_EQ(imported.contents.persons.size(), 999u);
  // The nearest 999: 499 ancestors above P600 and 499 descendants below it, oldest first.
  EXPECT_EQ(imported.contents.persons.front().name, "P101 Line");
  // The 499 ancestors take indexes 0 to 498, so the root itself is at index 499. The ends follow
  // from it: 600 - 499 = 101 and 600 + 499 = 1099.
  EXPECT_EQ(imported.contents.persons[499].name, "P600 Line");
  EXPECT_EQ(imported.contents.persons.back().name, "P1099 Line");
  // Record n + 1 stands at index n and must have record n as its father. This shows that the
  // numbering runs down the line without a gap and that no link was lost by leaving persons out.
  for (std::size_t n = 1; n < imported.contents.persons.size(); ++n)
    ASSERT_EQ(imported.contents.persons[n].father, static_cast<int>(n)) << n;
  EXPECT_EQ(exchange::import_gedcom(gedcom, {.root = "I9999"}).error, "--root @I9999@: the file has no INDI record of that name");
}

// A file whose first INDI stands alone, then families of 600, 200 and 300 persons: without
// --root the largest family comes first, whole, then the next largest, then the nearest 99 of
// the third; the lone person is left out, and the summary says so.
TEST(GedcomImport, BeyondTheRecordsTheLargestFamiliesAreKeptFirst) {
  std::string gedcom = kHead + "0 @LONE@ INDI\n1 NAME Lone /Person/\n";
  // The FAM records are collected apart, so that all persons come before them in the text.
  std::string families;
  auto line_of = [&](const std::string& prefix, int count) {
    for (int i = 1; i <= count; ++i) {
      gedcom += "0 @" + prefix + std::to_string(i) + "@ INDI\n1 NAME " + prefix + std::to_string(i) + " /Line/\n";
      // The persons carry no FAMC or FAMS lines; the links stand in the FAM records alone, which
      // must be enough to recognize a family as one. Each has a husband and one child, so count
      // persons need count - 1 families.
      if (i > 1) families += "0 @" + prefix + "F" + std::to_string(i) + "@ FAM\n1 HUSB @" + prefix + std::to_string(i - 1) +
                            "@\n1 CHIL @" + prefix + std::to_string(i) + "@\n";
    }
  };
  // The 200 are written before the 300, so an import that went by the order of the file instead of
  // by size would keep the wrong persons.
  line_of("A", 600);
  line_of("C", 200);
  line_of("B", 300);
  gedcom += families + "0 TRLR\n";
  const exchange::ImportedGedcom imported = exchange::import_gedcom(gedcom);
  ASSERT_EQ(imported.error, "");
  // The root is chosen from the largest family, not as the first INDI, which is the lone person.
  EXPECT_EQ(imported.root, "A1");
  EXPECT_EQ(imported.persons, 999);
  // Of 1101 persons 999 fit. After 600 and 300 there is room for 99 of the 200, so 101 of them and
  // the lone person are left out.
  EXPECT_EQ(imported.left_out, 102);
  EXPECT_EQ(imported.kept, "the family of @A1@ (600 persons) is kept whole, and 2 more families, largest first, as far "
                           "as the 999 records reach");
  std::vector<std::string> kept;
  for (const auto& id : imported.identities) kept.push_back(id.xref);
  // The test is about who is kept, not in which order, so both lists are sorted. They must be
  // sorted the same way: as text, A10 comes before A2, so the expected names in counting order
  // would not match.
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> expected;
  for (int i = 1; i <= 600; ++i) expected.push_back("A" + std::to_string(i));
  for (int i = 1; i <= 300; ++i) expected.push_back("B" + std::to_string(i));
  // The family taken in part is filled from its first person downward, which leaves out C100 to
  // C200.
  for (int i = 1; i <= 99; ++i) expected.push_back("C" + std::to_string(i));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept, expected);
  // Around a root of a smaller family, its nearest come first.
  const exchange::ImportedGedcom around = exchange::import_gedcom(gedcom, {.root = "@C100@", .notes_for_cuts = true});
  // With the root in the family of 200, that family comes first though it is the smallest of the
  // three. Then the 600 follow whole, and 199 places remain for the 300.
  EXPECT_EQ(around.kept, "the family of @C100@ (200 persons) is kept whole, and 2 more families, largest first, as far "
                         "as the 999 records reach");
  // The same number as before, made up differently: 101 of the family of 300 and the lone person.
  EXPECT_EQ(around.left_out, 102);
}

}  // namespace
}  // namespace kinroll_test
