// The changes a data base can undergo, each on the data base in memory and each all or nothing:
// a refused change leaves `db` as it was and says why in one line naming the rule and the
// persons. The store (store.h) reads the data base, and writes it back as one commit.
//
//   editing::Outcome added = editing::add_person(db, {.name = "Axel Sjöberg", .sex = '1',
//                                                     .birth_date = "09JAN1879"});
//   if (!added.ok()) say(added.refusal);  // else added.made[0] is his number
//
// Persons are given by any of their record numbers (an additional marriage record stands for
// its individual). Texts are code page 437. Dates are as typed (validation.h's date_field);
// places are texts, looked up in the place file and reused, else added behind the last.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "editing/data_base.h"

namespace editing {

struct Move {
  int old_number;
  int new_number;
  bool operator==(const Move&) const = default;
};

struct Outcome {
  std::string refusal;               // empty when the change was made
  std::vector<int> made;             // the records made: a new person, a marriage's records
  std::vector<Move> moved;           // records whose number changed, in old number order
  std::vector<std::string> notices;  // made, but worth saying (out of sequence: REORG mends it)
  std::string description;           // what was done, for the change log
  bool ok() const { return refusal.empty(); }
};

struct NewPerson {
  std::string name{};  // 1 to 26 characters
  char sex = ' ';    // '1' male, '2' female: required
  std::string birth_date{};
  std::string birth_place{};
  std::string death_date{};
  std::string death_place{};
  std::vector<std::string> notes{};  // up to 10 lines of 72 characters
};

// A field left nullopt stays as it is; an empty text clears a date or place.
struct PersonChange {
  std::optional<std::string> name{};
  std::optional<char> sex{};
  std::optional<std::string> birth_date{};
  std::optional<std::string> birth_place{};
  std::optional<std::string> death_date{};
  std::optional<std::string> death_place{};
};

// A new person record behind the last one; made[0] is its number.
Outcome add_person(DataBase& db, const NewPerson& person);
// Changes the fields of a person, on the principal record and on every additional marriage
// record (which repeat them). A sex change that would contradict a marriage or a child's
// father or mother link is refused.
Outcome change_person(DataBase& db, int person, const PersonChange& change);
// Marries two persons of opposite sex who are not married to each other. A person whose
// principal record carries a marriage already gets an additional marriage record directly
// behind his last record (name, sex, dates, places and parents repeated, sequence counted
// up); every later record's number moves up by one and every link to it follows. made holds
// the two records of the marriage (the first person's first).
Outcome marry(DataBase& db, int person, int spouse, const std::string& date, const std::string& place);
// The date and place of the marriage of the two persons; nullopt keeps one as it is.
Outcome change_marriage(DataBase& db, int person, int spouse, const std::optional<std::string>& date,
                        const std::optional<std::string>& place);
// The child's parents: a couple (the records of their marriage, found from the two persons),
// or a single parent (0 for the other). Both 0 takes the parents away. A parent that is the
// child or one of its descendants is refused; a parent numbered above the child is made, with
// the notice that the data base is out of sequence until it is reorganised.
Outcome set_parents(DataBase& db, int child, int father, int mother);
// Deletes a person who has no spouse and no children; every later record moves down by one.
Outcome delete_person(DataBase& db, int person);
// Deletes a marriage that has no children: an additional marriage record goes (later records
// move down by one), a principal record keeps its place without the marriage.
Outcome delete_marriage(DataBase& db, int person, int spouse);
// Takes a child's parent links away (refused when none are recorded).
Outcome delete_parents(DataBase& db, int child);
// The person's note pad becomes `lines` (a new chain behind the last note record); no lines
// clears it. The note pad belongs to the principal record.
Outcome set_note_pad(DataBase& db, int person, const std::vector<std::string>& lines);
// What KINROL-R does: renumbers the persons so that every parent stands before its children
// and every additional marriage record directly behind its principal record, keeping the order
// otherwise as it was; drops the place and note records nothing points to. moved lists every
// person whose number changed.
Outcome reorganise(DataBase& db);

// "Axel Sjöberg (52)": a person as refusals and the change log name him.
std::string who(const DataBase& db, int n);
// The first out-of-sequence record (a parent numbered not below the child), 0 when none.
int first_out_of_sequence(const DataBase& db);

}  // namespace editing
