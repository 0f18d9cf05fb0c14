// Every operation and every refusal on a small family, the person records compared whole
// with the data base the change should give (built with the harness's writer).
#include "editing/operations.h"

#include <functional>

#include "tests/editing/editing_support.h"

namespace kinroll_test {
namespace {

using editing::DataBase;
using editing::Outcome;

// 1 Erik and 2 Anna are married; 3 Karl is their son; 4 Maria is unmarried. Place 1 Uppsala.
Database family() {
  // Persons are numbered in the order they are added, so spouse(2) can name Anna before she
  // exists. A marriage is written on both sides: Erik and Anna each carry the other's number, the
  // date and the place.
  Database db;
  const int uppsala = db.place("Uppsala");
  db.person("Erik Lind").born("01JAN1850", uppsala).spouse(2).married("05MAY1875", uppsala);
  db.person("Anna Berg", Sex::female).spouse(1).married("05MAY1875", uppsala);
  db.person("Karl Lind").parents(1, 2).born("02FEB1880");
  db.person("Maria Holm", Sex::female);
  return db;
}

// The family after Erik's second marriage, to Maria: his additional record is 2.
Database married_again() {
  // Record 2 now stands for Erik's second marriage, so Anna, Karl and Maria are 3, 4 and 5.
  // Maria's spouse number is 2, the record of her marriage, and not 1. Karl still names father 1,
  // being a child of the first marriage.
  Database d;
  const int uppsala = d.place("Uppsala");
  d.person("Erik Lind").born("01JAN1850", uppsala).spouse(3).married("05MAY1875", uppsala);
  d.additional_marriage(1, 5).born("01JAN1850", uppsala);
  d.person("Anna Berg", Sex::female).spouse(1).married("05MAY1875", uppsala);
  d.person("Karl Lind").parents(1, 3).born("02FEB1880");
  d.person("Maria Holm", Sex::female).spouse(2);
  return d;
}

// One row of the table: the change runs on a fresh family, then its outcome and the data base are
// compared with the other fields. The defaults describe a change that succeeds, moves nobody and
// adds no place.
struct Case {
  std::string name;
  std::function<Outcome(DataBase&)> change;
  std::function<void(Database&)> expected{};  // the family changed by hand; unused for a refusal
  std::string refusal{};
  // Pairs of old and new number, in ascending order of the old one, from the last operation of the
  // change; moves by an earlier step are not included.
  std::vector<editing::Move> moved{};
  // Names are padded to 20 characters, and their order matters because a person record refers to a
  // place by its position, counted from 1.
  std::vector<std::string> places{"Uppsala             "};
};

class OperationsTest : public KinrollTest {};

TEST_F(OperationsTest, EachOperationGivesTheseRecords) {
  using editing::NewPerson;
  const std::vector<Case> cases{
      {"add with a new place and a reused one",
       [](DataBase& db) {
         // The birth place is not in the file yet and becomes place 2, while the death place
         // matches Uppsala and reuses 1. The month typed in lower case is stored as SEP.
         return editing::add_person(db, NewPerson{.name = "Ida Ekstr\x94m", .sex = '2', .birth_date = "11sep1884",
                                                  .birth_place = "Lindstr\x94m, Minn.", .death_place = "Uppsala"});
       },
       [](Database& db) { db.person("Ida Ekstr\x94m", Sex::female).born("11SEP1884", 2).died("", 1); },
       "", {}, {"Uppsala             ", "Lindstr\x94m, Minn.    "}},
      {"add with partial dates",
       [](DataBase& db) { return editing::add_person(db, NewPerson{.name = "Olof", .sex = '1', .birth_date = "JUL1776", .death_date = "1820"}); },
       [](Database& db) { db.person("Olof").born("  JUL1776").died("     1820"); }},
      {"marry two unmarried persons",
       [](DataBase& db) { return editing::marry(db, 3, 4, "21JUN1908", "Uppsala"); },
       [](Database& db) {
         // Offsets count from 0: 10 is the three-digit spouse number, 17 the four-digit marriage
         // place, 29 the nine-character marriage date. A replacement must keep the width, or the
         // fields behind it shift.
         db.record(3).replace(10, 3, "004"), db.record(3).replace(17, 4, "0001"), db.record(3).replace(29, 9, "21JUN1908");
         db.record(4).replace(10, 3, "003"), db.record(4).replace(17, 4, "0001"), db.record(4).replace(29, 9, "21JUN1908");
       }},
      {"a second marriage puts an additional record behind the first and moves the later persons",
       [](DataBase& db) { return editing::marry(db, 1, 4, "", ""); },
       [](Database& db) {
         // The family is replaced whole because the inserted record renumbers everyone behind Erik
         // and the links to them.
         db = married_again();
       },
       "", {{2, 3}, {3, 4}, {4, 5}}},
      {"a further marriage record repeats a parent numbered above, moved like every link",
       [](DataBase& db) {
         // Per becomes person 5 and Erik's father. The marriage then inserts record 2 and moves
         // Per to 6, so both of Erik's records must name father 006.
         editing::add_person(db, NewPerson{.name = "Per Lind", .sex = '1'});
         editing::set_parents(db, 1, 5, 0);
         return editing::marry(db, 1, 4, "", "");
       },
       [](Database& db) {
         db = married_again();
         db.record(1).replace(4, 3, "006"), db.record(2).replace(4, 3, "006");
         db.person("Per Lind");
       },
       "", {{2, 3}, {3, 4}, {4, 5}, {5, 6}}},
      {"the child of a second marriage names the additional record",
       [](DataBase& db) {
         // After the marriage Maria is 5, so Sven is added as 6. His father is given as 1, but the
         // record must hold 2, the one that links Erik to Maria.
         editing::marry(db, 1, 4, "", "");
         return editing::add_person(db, NewPerson{.name = "Sven Lind", .sex = '1'}).ok() ? editing::set_parents(db, 6, 1, 5) : Outcome{};
       },
       [](Database& db) {
         db = married_again();
         db.person("Sven Lind").parents(2, 5);
       }},
      {"deleting the second marriage takes its record away again",
       [](DataBase& db) {
         // The couple is named by Maria (5) and Erik's additional record (2). Removing record 2
         // moves 3, 4 and 5 down by one, which restores the family's own numbering, so there is
         // nothing to change in the expected data base.
         editing::marry(db, 1, 4, "", "");
         return editing::delete_marriage(db, 5, 2);
       },
       [](Database&) {}, "", {{3, 2}, {4, 3}, {5, 4}}},
      {"a single parent", [](DataBase& db) { return editing::set_parents(db, 4, 0, 2); },
       [](Database& db) { db.record(4).replace(7, 3, "002"); }},
      {"parents taken away", [](DataBase& db) { return editing::delete_parents(db, 3); },
       [](Database& db) { db.record(3).replace(4, 6, "000000"); }},
      {"delete a person: the later ones move down",
       [](DataBase& db) {
         // The outcome compared is that of the deletion: Maria moves from 4 to 3, into Karl's
         // number.
         editing::delete_parents(db, 3);
         return editing::delete_person(db, 3);
       },
       [](Database& db) {
         Database d;
         const int uppsala = d.place("Uppsala");
         d.person("Erik Lind").born("01JAN1850", uppsala).spouse(2).married("05MAY1875", uppsala);
         d.person("Anna Berg", Sex::female).spouse(1).married("05MAY1875", uppsala);
         d.person("Maria Holm", Sex::female);
         db = d;
       },
       "", {{4, 3}}},
      {"a marriage without children is deleted",
       [](DataBase& db) {
         // Karl's links have to go first, since a marriage with children is refused, as a row
         // below shows. The wife's number may come before the husband's.
         editing::delete_parents(db, 3);
         return editing::delete_marriage(db, 2, 1);
       },
       [](Database& db) {
         // Both partners lose the spouse number, the place and the date: zeros stand for no link,
         // blanks for no date.
         for (int n : {1, 2}) db.record(n).replace(10, 3, "000"), db.record(n).replace(17, 4, "0000"), db.record(n).replace(29, 9, "         ");
         db.record(3).replace(4, 6, "000000");
       }},
      {"change a name, a date and a place; an empty value clears",
       [](DataBase& db) {
         // A field left out keeps its value, as the birth place does here, while an empty string
         // clears it, as with the birth date. 29FEB2000 is accepted because 2000 divides by 400;
         // 29FEB1900 is refused further down.
         return editing::change_person(db, 1, {.name = "Erik Lindh", .birth_date = "", .death_date = "29FEB2000", .death_place = "Uppsala"});
       },
       [](Database& db) { db.record(1).replace(56, 26, "Erik Lindh                "), db.record(1).replace(38, 9, "         "), db.record(1).replace(47, 9, "29FEB2000"), db.record(1).replace(25, 4, "0001"); }},
      {"change a marriage's date and place",
       [](DataBase& db) { return editing::change_marriage(db, 2, 1, "06MAY1875", ""); },
       [](Database& db) {
         // The empty place turns the link from 0001 into 0000, and both partners' records change
         // alike.
         for (int n : {1, 2}) db.record(n).replace(29, 9, "06MAY1875"), db.record(n).replace(17, 4, "0000");
       }},
      {"a parent numbered above the child is made: REORG mends it",
       [](DataBase& db) {
         // Per is added as 5 and made the father of Maria, who is 4. The link is accepted and
         // nobody moves, so the order stays broken until a reorganisation.
         editing::add_person(db, NewPerson{.name = "Per Holm", .sex = '1'});
         return editing::set_parents(db, 4, 5, 0);
       },
       [](Database& db) {
         db.record(4).replace(4, 3, "005");
         db.person("Per Holm");
       }},
      // Refusals: the data base stays the family.
      {"marrying someone of the same sex", [](DataBase& db) { return editing::marry(db, 1, 3, "", ""); }, {},
       "Erik Lind (1) and Karl Lind (3) are both men: a marriage is of a man and a woman"},
      {"marrying twice", [](DataBase& db) { return editing::marry(db, 2, 1, "", ""); }, {},
       "Anna Berg (2) and Erik Lind (1) are married to each other already"},
      {"parents who are not married", [](DataBase& db) { return editing::set_parents(db, 1, 3, 4); }, {},
       "Karl Lind (3) and Maria Holm (4) are not married to each other: parents of one child are a married couple (marry them first)"},
      {"a woman as the father", [](DataBase& db) { return editing::set_parents(db, 3, 4, 0); }, {},
       "Maria Holm (4) is a woman and cannot be the father"},
      {"a child as his father's father", [](DataBase& db) { return editing::set_parents(db, 1, 3, 0); }, {},
       "Karl Lind (3) cannot be a parent of Erik Lind (1): he or she descends from the child"},
      {"deleting a married person", [](DataBase& db) { return editing::delete_person(db, 1); }, {},
       "Erik Lind (1) is married to Anna Berg (2): a person who still has a spouse is not deleted (delete the marriage first)"},
      {"deleting a parent", [](DataBase& db) { editing::delete_marriage(db, 1, 2); return editing::delete_person(db, 1); }, {},
       "Erik Lind (1) is married to Anna Berg (2): a person who still has a spouse is not deleted (delete the marriage first)"},
      {"deleting a marriage with children", [](DataBase& db) { return editing::delete_marriage(db, 1, 2); }, {},
       "the marriage of Erik Lind (1) and Anna Berg (2) has children, Karl Lind (3) first: a marriage that still has children is not deleted (take their parents away first)"},
      {"a day its month does not have", [](DataBase& db) { return editing::change_person(db, 4, {.birth_date = "29FEB1900"}); }, {},
       "the birth date '29FEB1900': FEB 1900 has no day 29"},
      {"a date in another form", [](DataBase& db) { return editing::change_person(db, 4, {.death_date = "4JUL1776"}); }, {},
       "the death date '4JUL1776' is not a date: write DDMMMYYYY (04JUL1776), MMMYYYY (JUL1776) or YYYY (1776)"},
      {"a name longer than its field",
       [](DataBase& db) { return editing::add_person(db, NewPerson{.name = std::string(27, 'x'), .sex = '1'}); }, {},
       "the name '" + std::string(27, 'x') + "' is 27 characters long; it holds at most 26 (nothing is cut)"},
      {"a control character", [](DataBase& db) { return editing::change_person(db, 4, {.birth_place = "Upp\tsala"}); }, {},
       "the birth place holds the control character \\x09, which no field may hold"},
      {"no sex", [](DataBase& db) { return editing::add_person(db, NewPerson{.name = "Nils"}); }, {}, "the sex must be given: M or F"},
      {"a sex that contradicts a marriage", [](DataBase& db) { return editing::change_person(db, 1, {.sex = '2'}); }, {},
       "Erik Lind (1) is married to Anna Berg (2), who is a woman: a marriage is of a man and a woman"},
      {"eleven note lines", [](DataBase& db) { return editing::set_note_pad(db, 4, std::vector<std::string>(11, "x")); }, {},
       "a note pad holds at most 10 lines, and 11 were given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh family for each row keeps the rows independent, so they can be added or reordered
    // freely.
    DataBase db = editing_data_base(family());
    const Outcome outcome = c.change(db);
    EXPECT_EQ(outcome.refusal, c.refusal);
    Database expected = family();
    // For a refusal the expected data base stays the untouched family, so the comparison also
    // shows that nothing changed on the way. That includes rows with two steps: in "deleting a
    // parent" the delete_marriage is itself refused because of Karl, and the spouse rule then
    // stops delete_person.
    if (c.refusal.empty() && c.expected) c.expected(expected);
    EXPECT_EQ(person_records(db), person_records(editing_data_base(expected)));
    EXPECT_EQ(outcome.moved, c.moved);
    // Person records hold place numbers alone, so a wrong or superfluous name in the place file
    // would pass the record comparison.
    EXPECT_EQ(db.places, c.places);
  }
}

TEST_F(OperationsTest, AnOutOfSequenceChangeSaysReorgMendsItAndReorgDoes) {
  DataBase db = editing_data_base(family());
  editing::add_person(db, {.name = "Per Holm", .sex = '1'});
  // Father 5 stands above child 3, which is allowed with a notice. Mother 0 means none, so Karl
  // loses his link to Anna as well as the one to Erik; Anna and Per would not be a married couple.
  const Outcome linked = editing::set_parents(db, 3, 5, 0);
  ASSERT_TRUE(linked.ok()) << linked.refusal;
  EXPECT_EQ(linked.notices, std::vector<std::string>{"the data base is out of sequence: Karl Lind (3) has a parent numbered above; REORG (`kinroll reorg`) will put it in order"});
  const Outcome reorganised = editing::reorganise(db);
  // Karl has to come after his father, so he goes from 3 to 5, and Maria and Per close up to 3 and
  // 4.
  EXPECT_EQ(reorganised.moved, (std::vector<editing::Move>{{3, 5}, {4, 3}, {5, 4}}));
  Database expected;
  const int uppsala = expected.place("Uppsala");
  expected.person("Erik Lind").born("01JAN1850", uppsala).spouse(2).married("05MAY1875", uppsala);
  expected.person("Anna Berg", Sex::female).spouse(1).married("05MAY1875", uppsala);
  expected.person("Maria Holm", Sex::female);
  expected.person("Per Holm");
  // The father number follows Per's move from 5 to 4.
  expected.person("Karl Lind").parents(4, 0).born("02FEB1880");
  EXPECT_EQ(person_records(db), person_records(editing_data_base(expected)));
  EXPECT_EQ(editing::first_out_of_sequence(db), 0);
}

TEST_F(OperationsTest, NotePadsAreNewChainsAndReorgDropsWhatNothingPointsTo) {
  DataBase db = editing_data_base(family());
  ASSERT_TRUE(editing::set_note_pad(db, 3, {"Farmer", "Went to sea"}).ok());
  ASSERT_TRUE(editing::set_note_pad(db, 4, {"Weaver"}).ok());
  // Karl's first pad took note records 1 and 2 and Maria's took 3, so the replacement starts at 4.
  // Records 1 and 2 stay in the file with nothing pointing to them, hence the size 4 below.
  ASSERT_TRUE(editing::set_note_pad(db, 3, {"Farmer at Tillberga"}).ok());
  // This adds Tillberga as place 2. Uppsala is no longer Erik's birth place but is still the place
  // of his marriage, so the reorganisation keeps both names.
  ASSERT_TRUE(editing::change_person(db, 1, {.birth_place = "Tillberga"}).ok());
  EXPECT_EQ(db.notes.size(), 4u);
  EXPECT_EQ(editing::text(db.record(3), charts::person_field::note_start), "0004");
  editing::reorganise(db);
  EXPECT_EQ(db.places, std::vector<std::string>({"Uppsala             ", "Tillberga           "}));
  // Chains are laid out again in person order.
  EXPECT_EQ(db.notes, std::vector<std::string>({"0000" + std::string("Farmer at Tillberga") + std::string(57, ' '),
                                                "0000" + std::string("Weaver") + std::string(70, ' ')}));
  // Karl (3) comes before Maria (4), so his line is note 1 and hers note 2. In the note records
  // above, 0000 says that no line follows, and the text fills 76 characters: 19 + 57 and 6 + 70.
  EXPECT_EQ(editing::text(db.record(3), charts::person_field::note_start), "0001");
  EXPECT_EQ(editing::text(db.record(4), charts::person_field::note_start), "0002");
}

}  // namespace
}  // namespace kinroll_test

namespace kinroll_test {
namespace {

// The sample family's Jonas Sjöberg (15) married three times: records 15, 16 and 17, with
// spouses 18, 19 and 20.
class SampleFamilyOperationsTest : public KinrollTest {
 protected:
  // Decodes the sample files into memory; the tests change that copy and write nothing back.
  editing::DataBase sample() {
    editing::DataBase db;
    const std::string dir = KINROLL_SAMPLE_DIR;
    EXPECT_EQ(editing::decode_data_base(read_file(dir + "/KINROL.DB1"), read_file(dir + "/KINROL.DB2"),
                                        read_file(dir + "/KINROL.DB4"), db),
              "");
    return db;
  }
};

TEST_F(SampleFamilyOperationsTest, AnIndividualsRecordsChangeTogetherAndACoupleIsFoundByItsMarriage) {
  editing::DataBase db = sample();
  const editing::DataBase before = db;
  // Given by his second record, the change reaches all three.
  ASSERT_TRUE(editing::change_person(db, 16, {.name = "Jonas Sj\x94""berg d.\x84."}).ok());
  std::vector<std::string> expected = before.persons;
  // Record n is at position n - 1. The new name has 18 characters, so 8 blanks fill its field of
  // 26. The literal is split after \x94 because the b and e of "berg" are hex digits and would be
  // read into the escape.
  for (const int n : {15, 16, 17}) expected[static_cast<std::size_t>(n - 1)].replace(56, 26, "Jonas Sj\x94""berg d.\x84.        ");
  EXPECT_EQ(db.persons, expected);
  // A child of his third marriage names its record, 17, as the father.
  ASSERT_TRUE(editing::add_person(db, {.name = "Lisa Sj\x94""berg", .sex = '2'}).ok());
  // The new person is 73, behind the sample's 72 records. The father is given as 15 but stored as
  // 017, because record 17 is the one whose spouse is 20.
  ASSERT_TRUE(editing::set_parents(db, 73, 15, 20).ok());
  ASSERT_EQ(db.persons.size(), 73u);
  // The record begins with number 073, sex 2, father 017, mother 020 and spouse 000; the name
  // starts at offset 56, and the last four digits are the empty note link.
  EXPECT_EQ(db.persons.back(), "07320170200001000000000000000                           Lisa Sj\x94""berg              0000");
  // With the new record taken off, the rest must equal the earlier list: adding the child altered
  // nobody else.
  db.persons.pop_back();
  EXPECT_EQ(db.persons, expected);
  EXPECT_EQ(db.places, before.places);
}

TEST_F(SampleFamilyOperationsTest, RefusalsNameTheRuleAndThePersons) {
  editing::DataBase db = sample();
  const editing::DataBase before = db;
  // Record 17 is his third marriage, yet the refusal names him by his principal number, 15, and by
  // his first wife, 18.
  EXPECT_EQ(editing::delete_person(db, 17).refusal,
            "Jonas Sj\x94""berg (15) is married to Anna Persson (18): a person who still has a spouse is not deleted (delete the marriage first)");
  // Record 15 itself links to 18, so this refusal depends on his later records being searched too.
  EXPECT_EQ(editing::marry(db, 15, 20, "", "").refusal, "Jonas Sj\x94""berg (15) and Cajsa Lind (20) are married to each other already");
  EXPECT_EQ(editing::set_parents(db, 15, 19, 20).refusal, "Lisa Hedberg (19) is a woman and cannot be the father");
  EXPECT_EQ(db.persons, before.persons);
}

}  // namespace
}  // namespace kinroll_test
