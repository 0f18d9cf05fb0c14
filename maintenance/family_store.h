// The maintenance programs' one way to the data base: every change goes through the editing
// core (editing/), which alone writes KINROL.DB1, .DB2 and .DB4, each change all or nothing.
// The screens read the data base as the charts program does (charts/database/).
#pragma once
#include <array>
#include <string>
#include <vector>

namespace maintenance {

// A person as the person window shows it: texts as typed (code page 437), sex "M" or "F".
struct PersonForm {
  std::string name;
  std::string sex;
  std::string birth_date;
  std::string birth_place;
  std::string death_date;
  std::string death_place;
  std::array<std::string, 10> notes;
  bool operator==(const PersonForm&) const = default;
};

struct Moved {
  int old_number = 0;
  int new_number = 0;
};

// What a change came to.
struct Change {
  std::string refusal;               // empty when the change is stored
  std::vector<std::string> notices;  // stored, but worth saying (out of sequence: REORG)
  std::vector<int> made;             // the records made: a new person, a marriage's records
  std::vector<Moved> moved;          // records whose number changed
  bool stored() const { return refusal.empty(); }
};

// Takes the data base of the current folder for this program, as its one writer: creates an
// empty data base where the folder has none (no options file, or an empty one, and no person
// file). Returns why it cannot (another program writes it, a folder that is read-only), empty
// when the program may change it.
// `holder` names the program in the lock ("KINROL-M").
std::string open_family_store(const std::string& holder);
// Lets the data base go (the lock too), before the program ends or hands over.
void close_family_store();

// The problem of a typed date ("birth date"), in one line; empty when it is a date or blank.
std::string date_problem(const std::string& typed, const std::string& what);
// The problem of a typed text (a name, a place, a note line) for its field.
std::string text_problem(const std::string& what, const std::string& text, std::size_t width, bool required);

Change add_person(const PersonForm& form);
// Every field of the person window, and the note pad when `notes_changed`, as one change.
Change change_person(int person, const PersonForm& form, bool notes_changed);
Change marry(int person, int spouse, const std::string& date, const std::string& place);
Change change_marriage(int person, int spouse, const std::string& date, const std::string& place);
// A couple, or a single parent (0 for the other); both 0 takes the parents away.
Change set_parents(int child, int father, int mother);
Change delete_person(int person);
Change delete_marriage(int person, int spouse);
Change delete_parents(int child);
Change reorganise();

// The last `count` lines of the change log, the latest last.
std::vector<std::string> last_changes(int count);

}  // namespace maintenance
