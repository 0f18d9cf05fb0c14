// The copy a change is made on, and renumbering with every link following.
#include "editing/operation_support.h"

#include <algorithm>
#include <set>

#include "editing/record_codec.h"
#include "editing/validation.h"

namespace editing {

namespace field = charts::person_field;

namespace {

// The person record fields that hold another record's number. Insert and erase renumber links
// through this list alone, so a link field left out of it would go on naming the old position
// after a move.
constexpr charts::Field kLinks[] = {field::father, field::mother, field::spouse, field::principal};

// Moves every link that names a record from `at` on by `by` (+1 or -1); links to a record
// erased (`gone`) become none. Fields not touched keep their bytes.
void shift_links(DataBase& db, int at, int by, int gone) {
  for (std::string& record : db.persons)
    for (const charts::Field f : kLinks) {
      const int v = charts::person_link(record, f);
      // 0 means no link. Passing over it first also lets insert give 0 as `gone` without matching
      // anything.
      if (v == 0) continue;
      if (v == gone) set_number(record, f, 0);
      else if (v >= at) set_number(record, f, v + by);
    }
}

void renumber_from(DataBase& db, int from) {
  // The number field must equal the record's position, so everything from the changed position to
  // the end is written again; records in front have not moved.
  for (int n = from; n <= db.count(); ++n) set_number(db.record(n), field::number, n);
}

}  // namespace

char sex_of(const DataBase& db, int n) { return text(db.record(n), field::sex)[0]; }

Outcome refused(std::string refusal) {
  Outcome outcome;
  outcome.refusal = std::move(refusal);
  return outcome;
}

// Follows the spouse link of each record of a, and accepts the pair only when the record found
// belongs to b and links back to that same record of a. A link that runs one way is no marriage
// here.
std::optional<std::pair<int, int>> marriage_records(const DataBase& db, int a, int b) {
  for (const int ra : records_of(db, a)) {
    const int rb = charts::person_link(db.record(ra), field::spouse);
    if (exists(db, rb) && principal_of(db, rb) == b && charts::person_link(db.record(rb), field::spouse) == ra)
      return std::pair{ra, rb};
  }
  return std::nullopt;
}

// Children are matched by record number, not by individual, so the caller sets the scope:
// delete_person passes all records of a person, delete_marriage just the two of one marriage.
int first_child_of(const DataBase& db, const std::vector<int>& records) {
  for (int n = 1; n <= db.count(); ++n) {
    const std::string& r = db.record(n);
    for (const charts::Field f : {field::father, field::mother})
      if (std::find(records.begin(), records.end(), charts::person_link(r, f)) != records.end()) return principal_of(db, n);
  }
  return 0;
}

bool descends_from(const DataBase& db, int n, int ancestor) {
  std::vector<int> stack{n};
  // Keeps a record from being climbed twice, so shared ancestors cost one visit and a loop in the
  // links still ends.
  std::set<int> seen;
  while (!stack.empty()) {
    const int r = stack.back();
    stack.pop_back();
    // An unrecorded parent is pushed as 0 and dropped here.
    if (!exists(db, r) || !seen.insert(r).second) continue;
    // A parent link may name an additional marriage record, so individuals are compared by
    // principal record. `n` itself is tested first, which is how set_parents catches a person
    // given as his own parent.
    if (principal_of(db, r) == ancestor) return true;
    stack.push_back(charts::person_link(db.record(r), field::father));
    stack.push_back(charts::person_link(db.record(r), field::mother));
  }
  return false;
}

std::string sex_change_problem(const DataBase& db, int p, char sex) {
  const std::vector<int> records = records_of(db, p);
  for (const int r : records) {
    const int s = charts::person_link(db.record(r), field::spouse);
    if (exists(db, s) && sex_of(db, s) == sex)
      return who(db, p) + " is married to " + who(db, principal_of(db, s)) + ", who is " +
             (sex == '1' ? "a man" : "a woman") + ": a marriage is of a man and a woman";
  }
  // Whoever becomes a man ('1') must not be named as a mother, and whoever becomes a woman not as
  // a father.
  const charts::Field role = sex == '1' ? field::mother : field::father;
  for (int n = 1; n <= db.count(); ++n)
    if (std::find(records.begin(), records.end(), charts::person_link(db.record(n), role)) != records.end())
      return who(db, p) + " is the " + (sex == '1' ? "mother" : "father") + " of " + who(db, principal_of(db, n)) +
             ": take the parents link away first";
  return "";
}

Work::Work(const DataBase& before) : db(before) {
  // insert and erase use one index for persons, identities and origin, so the three must have the
  // same length from the start.
  if (db.identities.size() != db.persons.size()) db.identities.resize(db.persons.size());
  origin.resize(db.persons.size());
  for (std::size_t i = 0; i < origin.size(); ++i) origin[i] = static_cast<int>(i) + 1;
}

// With 8 records, insert at 5 turns old 5 to 8 into 6 to 9: a link to 5 becomes 6, a link to 4
// stays.
void Work::insert(int at, std::string record) {
  // The new record's own links (copied from another record) move with all the others.
  const auto index = static_cast<std::ptrdiff_t>(at - 1);
  db.persons.insert(db.persons.begin() + index, std::move(record));
  shift_links(db, at, +1, 0);
  db.identities.insert(db.identities.begin() + index, Identity{});
  origin.insert(origin.begin() + index, 0);
  renumber_from(db, at);
}

// After erase(5) a link to 6 reads 5. Record numbers the caller still holds are not adjusted, so
// several records are erased from the highest number down.
void Work::erase(int at) {
  shift_links(db, at + 1, -1, at);
  const auto index = static_cast<std::ptrdiff_t>(at - 1);
  db.persons.erase(db.persons.begin() + index);
  db.identities.erase(db.identities.begin() + index);
  origin.erase(origin.begin() + index);
  renumber_from(db, at);
}

void Work::erase_marriage_record(int at) {
  // Read before the erase, while record `at` is still there. It stays valid afterwards because
  // additional records lie behind their principal record.
  const int p = principal_of(db, at);
  erase(at);
  const std::vector<int> records = records_of(db, p);
  // Of records with sequences 2 and 3 behind the principal, erasing the first leaves the other at
  // index 1, and it is set to 2.
  for (std::size_t i = 1; i < records.size(); ++i)
    set_number(db.record(records[i]), field::marriage_sequence, static_cast<int>(i) + 1);
}

int Work::marriage_record(int p, int& inserted_at) {
  inserted_at = 0;
  // A principal record whose marriage was deleted is taken again, even when additional records
  // stand behind it.
  if (charts::person_link(db.record(p), field::spouse) == 0) return p;
  const std::vector<int> records = records_of(db, p);
  // The copy repeats the personal fields and parent links; what belongs to one marriage is then
  // replaced or cleared. With two records present, the new sequence is 3.
  std::string record = db.record(p);
  set_number(record, field::marriage_sequence, static_cast<int>(records.size()) + 1);
  set_number(record, field::principal, p);
  set_number(record, field::spouse, 0);
  set_text(record, field::marriage_date, std::string(9, ' '));
  set_number(record, field::marriage_place, 0);
  // The note pad belongs to the principal record; further records carry none.
  set_number(record, field::note_start, 0);
  inserted_at = records.back() + 1;
  insert(inserted_at, std::move(record));
  return inserted_at;
}

bool Work::place_number(const std::string& place, const std::string& what, int& k, std::string& problem) {
  k = 0;
  problem = text_problem(what, place, kPlaceWidth, false);
  if (!problem.empty()) return false;
  if (place.find_first_not_of(' ') == std::string::npos) return true;
  const std::string wanted = encode_place_record(place);
  for (std::size_t i = 0; i < db.places.size(); ++i)
    if (charts::field_text(db.places[i], charts::place_field::name) == wanted) {
      k = static_cast<int>(i) + 1;
      return true;
    }
  // Tested after the search, so a place already recorded can still be used when the table is full.
  if (static_cast<int>(db.places.size()) >= kMaxPlaces) {
    problem = what + " '" + place + "' is new, and KINROL.DB2 holds " + std::to_string(kMaxPlaces) +
              " places, as many as a 4-digit place number can name (`kinroll reorg` drops the places nothing uses)";
    return false;
  }
  db.places.push_back(wanted);
  k = static_cast<int>(db.places.size());
  return true;
}

bool Work::note_chain(const std::vector<std::string>& lines, int& start, std::string& problem) {
  start = 0;
  problem.clear();
  if (lines.size() > kMaxNoteLines) {
    problem = "a note pad holds at most " + std::to_string(kMaxNoteLines) + " lines, and " + std::to_string(lines.size()) +
              " were given";
    return false;
  }
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (problem = text_problem("note line " + std::to_string(i + 1), lines[i], kNoteWidth, false); !problem.empty())
      return false;
  if (lines.empty()) return true;
  // Room for the whole chain is checked before the first line is added, so a refusal leaves no
  // partial chain.
  if (db.notes.size() + lines.size() > static_cast<std::size_t>(kMaxNoteRecords)) {
    problem = "KINROL.DB4 would hold more than " + std::to_string(kMaxNoteRecords) +
              " note records, as many as a 4-digit note number can name (`kinroll reorg` drops the notes nothing uses)";
    return false;
  }
  start = static_cast<int>(db.notes.size()) + 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    // Each record names the next one, and the last names 0. With 10 notes and 3 lines, start is 11
    // and the new records 11, 12 and 13 point to 12, 13 and 0.
    db.notes.push_back(encode_note_record(last ? 0 : static_cast<int>(db.notes.size()) + 2, lines[i]));
  }
  return true;
}

Outcome Work::done(DataBase& into) {
  Outcome outcome;
  // New records have origin 0 and are not moves; erased ones have left origin and are not listed
  // either.
  for (std::size_t i = 0; i < origin.size(); ++i)
    if (origin[i] != 0 && origin[i] != static_cast<int>(i) + 1) outcome.moved.push_back({origin[i], static_cast<int>(i) + 1});
  std::sort(outcome.moved.begin(), outcome.moved.end(), [](const Move& a, const Move& b) { return a.old_number < b.old_number; });
  if (const int n = first_out_of_sequence(db); n != 0)
    outcome.notices.push_back("the data base is out of sequence: " + who(db, n) +
                              " has a parent numbered above; REORG (`kinroll reorg`) will put it in order");
  // The only write to the caller's data base, made last. The work copy is moved from, so nothing
  // may use it after this.
  into = std::move(db);
  return outcome;
}

}  // namespace editing
