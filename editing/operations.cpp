// Adding, changing, marrying, linking and deleting persons, with the rules that keep the
// person file in the layout the charts read: dense numbers, additional marriage records
// directly behind their principal record, spouses that name each other.
#include "editing/operations.h"

#include <algorithm>
#include <set>

#include "editing/operation_support.h"
#include "editing/record_codec.h"
#include "editing/validation.h"

namespace editing {

namespace field = charts::person_field;

// An impossible number gives "person 12" instead of reading a record, so messages can be built
// from a broken link too.
std::string who(const DataBase& db, int n) {
  if (n < 1 || n > db.count()) return "person " + std::to_string(n);
  return trimmed(text(db.record(n), field::name)) + " (" + std::to_string(n) + ")";
}

// Returns the lowest record with a parent numbered at or above itself, or 0 when there is none.
// Record 7 with father 9 gives 7; an unrecorded parent is 0 and passes.
int first_out_of_sequence(const DataBase& db) {
  for (int n = 1; n <= db.count(); ++n) {
    const std::string& r = db.record(n);
    if (charts::person_link(r, field::father) >= n || charts::person_link(r, field::mother) >= n) return n;
  }
  return 0;
}

Outcome add_person(DataBase& db, const NewPerson& person) {
  // Places and notes are added to this copy, so any refusal further down drops them together with
  // the copy and leaves `db` untouched.
  Work work(db);
  if (db.count() >= kMaxRecords)
    return refused("the data base holds " + std::to_string(kMaxRecords) + " person records, as many as a person number can name");
  if (std::string problem = text_problem("the name", person.name, kNameWidth, true); !problem.empty()) return refused(problem);
  if (person.sex != '1' && person.sex != '2') return refused("the sex must be given: M or F");
  PersonRecord fields;
  fields.sex = person.sex;
  fields.name = person.name;
  std::string problem;
  fields.birth_date = date_field(person.birth_date, "the birth date", problem);
  // date_field reports through `problem`, so it has to be tested after each call, before the next
  // call reuses it.
  if (!problem.empty()) return refused(problem);
  fields.death_date = date_field(person.death_date, "the death date", problem);
  if (!problem.empty()) return refused(problem);
  // Nine blanks stand for no marriage date, the same value delete_marriage writes back.
  fields.marriage_date = std::string(9, ' ');
  if (!work.place_number(person.birth_place, "the birth place", fields.birth_place, problem)) return refused(problem);
  // The search covers places added a moment ago: when birth and death place are the same new name,
  // the second call finds the record made by the first.
  if (!work.place_number(person.death_place, "the death place", fields.death_place, problem)) return refused(problem);
  int note_start = 0;
  if (!work.note_chain(person.notes, note_start, problem)) return refused(problem);
  const int n = db.count() + 1;
  // The record goes at the end, so no existing number or link moves and Work::insert is not
  // needed. Persons, identities and origin must each still grow by one to stay in step.
  work.db.persons.push_back(encode_person_record(fields, n, note_start));
  work.db.identities.emplace_back();
  work.origin.push_back(0);
  Outcome outcome = work.done(db);
  outcome.made = {n};
  // `db` already holds the result here, so the new number can be looked up in it.
  outcome.description = "add " + who(db, n);
  return outcome;
}

// Works in two passes: every given field is checked and collected first, then all values are
// written to each record of the individual. A field without a value is left as it is.
Outcome change_person(DataBase& db, int person, const PersonChange& change) {
  if (!exists(db, person)) return refused("there is no person " + std::to_string(person));
  Work work(db);
  const int p = principal_of(db, person);
  std::string problem;
  std::vector<std::pair<charts::Field, std::string>> texts;
  std::vector<std::pair<charts::Field, int>> numbers;
  std::vector<std::string> what;
  if (change.name) {
    if (problem = text_problem("the name", *change.name, kNameWidth, true); !problem.empty()) return refused(problem);
    texts.emplace_back(field::name, *change.name);
    what.push_back("name");
  }
  if (change.sex) {
    if (*change.sex != '1' && *change.sex != '2') return refused("the sex must be M or F");
    // Checked against the marriages and children on record, since a changed sex could contradict a
    // spouse or a parent link.
    if (problem = sex_change_problem(db, p, *change.sex); !problem.empty()) return refused(problem);
    texts.emplace_back(field::sex, std::string(1, *change.sex));
    what.push_back("sex");
  }
  const struct {
    const std::optional<std::string>& value;
    charts::Field date;
    const char* name;
  } dates[] = {{change.birth_date, field::birth_date, "the birth date"}, {change.death_date, field::death_date, "the death date"}};
  for (const auto& d : dates) {
    if (!d.value) continue;
    const std::string value = date_field(*d.value, d.name, problem);
    if (!problem.empty()) return refused(problem);
    texts.emplace_back(d.date, value);
    // Drops the leading "the ", so "the birth date" becomes "birth date" in the description.
    what.push_back(std::string(d.name).substr(4));
  }
  const struct {
    const std::optional<std::string>& value;
    charts::Field place;
    const char* name;
  } places[] = {{change.birth_place, field::birth_place, "the birth place"}, {change.death_place, field::death_place, "the death place"}};
  for (const auto& pl : places) {
    if (!pl.value) continue;
    int k = 0;
    // A blank place that passes the check yields 0, which clears the place link; that differs from
    // an absent value, which keeps it.
    if (!work.place_number(*pl.value, pl.name, k, problem)) return refused(problem);
    numbers.emplace_back(pl.place, k);
    what.push_back(std::string(pl.name).substr(4));
  }
  if (what.empty()) return refused("nothing to change: give a field to change");
  // Additional marriage records repeat the personal fields, so all of them are written; changing
  // just the principal would leave the copies disagreeing. Numbers from `db` fit the work copy
  // because nothing is inserted or erased.
  for (const int r : records_of(db, p)) {
    for (const auto& [f, value] : texts) set_text(work.db.record(r), f, value);
    for (const auto& [f, value] : numbers) set_number(work.db.record(r), f, value);
  }
  Outcome outcome = work.done(db);
  std::string list;
  for (const auto& w : what) list += (list.empty() ? "" : ", ") + w;
  // Built after done, so the description shows the new name if the name was changed.
  outcome.description = "change " + who(db, p) + ": " + list;
  return outcome;
}

Outcome marry(DataBase& db, int person, int spouse, const std::string& date, const std::string& place) {
  if (!exists(db, person)) return refused("there is no person " + std::to_string(person));
  if (!exists(db, spouse)) return refused("there is no person " + std::to_string(spouse));
  // Either argument may name an additional marriage record. Reducing both to principal records
  // makes the tests for the same person and for an existing marriage compare individuals.
  const int a = principal_of(db, person), b = principal_of(db, spouse);
  if (a == b) return refused(who(db, a) + " cannot marry himself or herself");
  const char sa = sex_of(db, a), sb = sex_of(db, b);
  // Two equal sex codes are refused only when they are '1' or '2'; any other code does not block
  // the marriage.
  if (sa == sb && (sa == '1' || sa == '2'))
    return refused(who(db, a) + " and " + who(db, b) + " are both " + (sa == '1' ? "men" : "women") +
                   ": a marriage is of a man and a woman");
  if (marriage_records(db, a, b)) return refused(who(db, a) + " and " + who(db, b) + " are married to each other already");
  std::string problem;
  const std::string date_value = date_field(date, "the marriage date", problem);
  if (!problem.empty()) return refused(problem);
  Work work(db);
  int place_number = 0;
  if (!work.place_number(place, "the marriage place", place_number, problem)) return refused(problem);
  int extra = 0;
  for (const int p : {a, b}) {
    // The same condition by which marriage_record decides between reusing the principal record and
    // inserting one, so `extra` foretells the insertions: 0, 1 or 2.
    if (number(db.record(p), field::spouse) == 0) continue;
    ++extra;
    if (static_cast<int>(records_of(db, p).size()) >= kMaxMarriageRecords)
      return refused(who(db, p) + " has " + std::to_string(kMaxMarriageRecords) +
                     " marriage records, as many as the one-digit marriage sequence can count");
  }
  // Both limits are tested before anything is inserted. With one place left and two partners
  // already married, the marriage is refused, as it needs two records.
  if (db.count() + extra > kMaxRecords)
    return refused("the data base holds " + std::to_string(db.count()) + " person records; the marriage needs " +
                   std::to_string(extra) + " more, and a person number names at most " + std::to_string(kMaxRecords));
  // The record of each partner that takes the marriage: his principal record while it has no
  // marriage, else a new additional marriage record behind his last one.
  int inserted_a = 0, inserted_b = 0;
  int ra = work.marriage_record(a, inserted_a);
  // The first insertion moves b up when it lies at or behind the new record. With a = 3 and b = 7,
  // both married with one record each, a's new record is 4, b becomes 8 and its new record is 9.
  int rb = work.marriage_record(inserted_a != 0 && b >= inserted_a ? b + 1 : b, inserted_b);
  // The second insertion can likewise move a's record. With a = 7 and b = 3, ra is first 8; b's
  // new record goes in at 4, so ra becomes 9. Without this step the spouse link would name the
  // wrong record.
  if (inserted_b != 0 && ra >= inserted_b) ++ra;
  // Written only once both numbers are final. The two records name each other, which
  // marriage_records requires, and carry the same date and place.
  for (const auto& [r, other] : {std::pair{ra, rb}, std::pair{rb, ra}}) {
    std::string& record = work.db.record(r);
    set_number(record, field::spouse, other);
    set_text(record, field::marriage_date, date_value);
    set_number(record, field::marriage_place, place_number);
  }
  Outcome outcome = work.done(db);
  outcome.made = {ra, rb};
  outcome.description = "marry " + who(db, ra) + " and " + who(db, rb);
  return outcome;
}

Outcome change_marriage(DataBase& db, int person, int spouse, const std::optional<std::string>& date,
                        const std::optional<std::string>& place) {
  // Names the number that is not there; when both are missing, the first one given.
  if (!exists(db, person) || !exists(db, spouse)) return refused("there is no person " + std::to_string(exists(db, person) ? spouse : person));
  const int a = principal_of(db, person), b = principal_of(db, spouse);
  const auto records = marriage_records(db, a, b);
  if (!records) return refused(who(db, a) + " and " + who(db, b) + " are not married to each other");
  if (!date && !place) return refused("nothing to change: give the marriage date or place");
  Work work(db);
  std::string problem;
  std::optional<std::string> date_value;
  if (date) {
    date_value = date_field(*date, "the marriage date", problem);
    if (!problem.empty()) return refused(problem);
  }
  int place_number = 0;
  if (place && !work.place_number(*place, "the marriage place", place_number, problem)) return refused(problem);
  // A marriage is stored twice, once with each partner, so both records take the change. Nothing
  // is inserted, so their numbers also hold after done.
  for (const int r : {records->first, records->second}) {
    if (date_value) set_text(work.db.record(r), field::marriage_date, *date_value);
    if (place) set_number(work.db.record(r), field::marriage_place, place_number);
  }
  Outcome outcome = work.done(db);
  outcome.description = "change the marriage of " + who(db, records->first) + " and " + who(db, records->second);
  return outcome;
}

// Replaces both parent links at once: a parent given as 0 is cleared, not kept, so a caller
// changing one parent must pass the other again.
Outcome set_parents(DataBase& db, int child, int father, int mother) {
  if (!exists(db, child)) return refused("there is no person " + std::to_string(child));
  for (const int parent : {father, mother})
    if (parent != 0 && !exists(db, parent)) return refused("there is no person " + std::to_string(parent));
  const int c = principal_of(db, child);
  int f = father == 0 ? 0 : principal_of(db, father);
  int m = mother == 0 ? 0 : principal_of(db, mother);
  // Only the opposite code is refused; a parent whose sex is neither '1' nor '2' passes.
  if (f != 0 && sex_of(db, f) == '2') return refused(who(db, f) + " is a woman and cannot be the father");
  if (m != 0 && sex_of(db, m) == '1') return refused(who(db, m) + " is a man and cannot be the mother");
  if (f != 0 && m != 0) {
    const auto records = marriage_records(db, f, m);
    if (!records)
      return refused(who(db, f) + " and " + who(db, m) + " are not married to each other: parents of one child are a married couple (marry them first)");
    // The links name the records of this marriage, not the principals, so the child is tied to one
    // couple. If the man's principal is 5 and this marriage is on his record 6, the father link is
    // 6; delete_marriage relies on that to find the children of a marriage.
    f = records->first, m = records->second;
  }
  for (const int parent : {f, m})
    if (parent != 0 && descends_from(db, parent, c))
      return refused(who(db, principal_of(db, parent)) + " cannot be a parent of " + who(db, c) +
                     (principal_of(db, parent) == c ? ": a person is not his own parent" : ": he or she descends from the child"));
  Work work(db);
  // Every record of the child carries the same parents, so a climb through descends_from may start
  // at any of them.
  for (const int r : records_of(db, c)) {
    set_number(work.db.record(r), field::father, f);
    set_number(work.db.record(r), field::mother, m);
  }
  Outcome outcome = work.done(db);
  if (f == 0 && m == 0) outcome.description = "take away the parents of " + who(db, c);
  else
    outcome.description = "parents of " + who(db, c) + ": " + (f ? who(db, f) : std::string("no father")) + ", " +
                          (m ? who(db, m) : std::string("no mother"));
  return outcome;
}

Outcome delete_parents(DataBase& db, int child) {
  if (!exists(db, child)) return refused("there is no person " + std::to_string(child));
  // Looking at the principal record is enough, as set_parents writes the same links to all records
  // of a person.
  const std::string& r = db.record(principal_of(db, child));
  if (number(r, field::father) == 0 && number(r, field::mother) == 0)
    return refused(who(db, principal_of(db, child)) + " has no parents recorded");
  return set_parents(db, child, 0, 0);
}

// The refusals come first so that no marriage or parent link to the person is silently set to none
// by erase. Only person records go; the places and notes they named stay in their tables.
Outcome delete_person(DataBase& db, int person) {
  if (!exists(db, person)) return refused("there is no person " + std::to_string(person));
  const int p = principal_of(db, person);
  const std::vector<int> records = records_of(db, p);
  for (const int r : records)
    if (const int s = number(db.record(r), field::spouse); s != 0)
      return refused(who(db, p) + " is married to " + who(db, principal_of(db, s)) +
                     ": a person who still has a spouse is not deleted (delete the marriage first)");
  if (const int child = first_child_of(db, records); child != 0)
    return refused(who(db, p) + " is a parent of " + who(db, child) +
                   ": a person who still has children is not deleted (take their parents away first)");
  Work work(db);
  // Taken now, because done replaces `db` and the number then belongs to someone else or to
  // nobody.
  const std::string name = who(db, p);
  // From the last record to the first, so the numbers still to be erased stay valid. For records 4
  // and 5, erasing 4 first would move 5 to 4.
  for (auto r = records.rbegin(); r != records.rend(); ++r) work.erase(*r);
  Outcome outcome = work.done(db);
  outcome.description = "delete " + name;
  return outcome;
}

Outcome delete_marriage(DataBase& db, int person, int spouse) {
  if (!exists(db, person) || !exists(db, spouse)) return refused("there is no person " + std::to_string(exists(db, person) ? spouse : person));
  const int a = principal_of(db, person), b = principal_of(db, spouse);
  const auto records = marriage_records(db, a, b);
  if (!records) return refused(who(db, a) + " and " + who(db, b) + " are not married to each other");
  if (const int child = first_child_of(db, {records->first, records->second}); child != 0)
    return refused("the marriage of " + who(db, a) + " and " + who(db, b) + " has children, " + who(db, child) +
                   " first: a marriage that still has children is not deleted (take their parents away first)");
  // Composed before the change, since erasing records can shift both partners' numbers.
  const std::string description = "delete the marriage of " + who(db, a) + " and " + who(db, b);
  Work work(db);
  std::vector<int> gone;
  // Both records are cleared while their numbers still hold; erasing waits until after the loop. A
  // principal record stays as the person's own, without a marriage, and just additional ones are
  // collected.
  for (const int r : {records->first, records->second}) {
    std::string& record = work.db.record(r);
    set_number(record, field::spouse, 0);
    set_text(record, field::marriage_date, std::string(9, ' '));
    set_number(record, field::marriage_place, 0);
    if (charts::is_additional_marriage(record)) gone.push_back(r);
  }
  // Sorting the reversed range gives descending order. For 4 and 9, record 9 goes first; the other
  // way round it would have moved to 8 before its turn.
  std::sort(gone.rbegin(), gone.rend());
  for (const int r : gone) work.erase_marriage_record(r);
  Outcome outcome = work.done(db);
  outcome.description = description;
  return outcome;
}

// The new pad replaces the old one as a whole. Its lines form a fresh chain at the end of the
// notes, and the old chain is neither reused nor removed here.
Outcome set_note_pad(DataBase& db, int person, const std::vector<std::string>& lines) {
  if (!exists(db, person)) return refused("there is no person " + std::to_string(person));
  const int p = principal_of(db, person);
  if (lines.empty() && number(db.record(p), field::note_start) == 0) return refused(who(db, p) + " has no note pad");
  Work work(db);
  int start = 0;
  std::string problem;
  if (!work.note_chain(lines, start, problem)) return refused(problem);
  // Only the principal record carries the note pad. With no lines, start is 0, which clears the
  // link.
  set_number(work.db.record(p), field::note_start, start);
  Outcome outcome = work.done(db);
  outcome.description = lines.empty() ? "clear the note pad of " + who(db, p)
                                      : "note pad of " + who(db, p) + ": " + std::to_string(lines.size()) +
                                            (lines.size() == 1 ? " line" : " lines");
  return outcome;
}

}  // namespace editing
