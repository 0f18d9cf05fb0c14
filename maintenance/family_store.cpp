// The maintenance programs on the editing core: the store opened once for the program's run
// (its lock keeps a second writer out), every change made on the data base as it is on the
// disk and committed whole.
#include "maintenance/family_store.h"

#include <filesystem>
#include <memory>

#include "console/files.h"
#include "editing/operations.h"
#include "editing/record_codec.h"
#include "editing/store.h"
#include "editing/validation.h"

namespace maintenance {
namespace {

// Keeps at most one open store and turns each maintenance request into an operation on a copy of
// its data. The change functions wrap an editing operation in a lambda and hand it to apply, which
// runs it on the copy, commits the copy if the operation succeeded and has outcome_of translate
// the result into a Change. open_family_store must succeed first: before it, and after
// close_family_store, apply refuses and the change log reads as empty. The date and text checks do
// not use the store.
std::unique_ptr<editing::Store> store;

constexpr const char* kDataFolder = ".";

// These are the codes that stored_person turns back into M and F. A small "m" gives a blank, so
// the form must already hold capitals, as read_person_window delivers them.
char sex_code(const std::string& sex) { return sex == "M" ? '1' : sex == "F" ? '2' : ' '; }

// The note pad's lines up to its last one that holds anything.
std::vector<std::string> note_lines(const PersonForm& form) {
  std::vector<std::string> lines(form.notes.begin(), form.notes.end());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool holds_no_data_base() {
  std::string problem;
  const editing::DataFolder files = editing::data_folder(kDataFolder, problem);
  // A problem with the folder counts as "not empty", so no new data base is created over it.
  return problem.empty() && editing::holds_no_data_base(files);
}

Change outcome_of(const editing::Outcome& outcome, const std::string& commit_problem) {
  Change change;
  change.refusal = outcome.ok() ? commit_problem : outcome.refusal;
  // A failed commit has become the refusal by now, so the caller gets no notices or record numbers
  // for a change that did not reach the disk.
  if (!change.stored()) return change;
  change.notices = outcome.notices;
  change.made = outcome.made;
  for (const editing::Move& m : outcome.moved) change.moved.push_back({m.old_number, m.new_number});
  return change;
}

// Makes the change on a copy of the data base as it is and commits it when it is made.
template <typename Operation>
Change apply(Operation operation) {
  if (!store) return {"the data base is not open for changes", {}, {}, {}};
  // The operation may leave this copy half changed when it fails; returning without a commit
  // simply drops it.
  editing::DataBase db = store->data();
  const editing::Outcome outcome = operation(db);
  if (!outcome.ok()) return outcome_of(outcome, "");
  return outcome_of(outcome, store->commit(db, outcome.description));
}

}  // namespace

std::string open_family_store(const std::string& holder) {
  // A store from an earlier call is let go first, so that opening again does not meet this
  // program's own lock.
  close_family_store();
  std::string problem;
  if (holds_no_data_base()) {
    // The empty data base has to be on the disk before Store::open looks for it; if it cannot be
    // made, the store stays closed and the reason goes back.
    problem = editing::commit_new_data_base(kDataFolder, editing::encode_data_base({}), {}, holder,
                                            "a new, empty data base");
    if (!problem.empty()) return problem;
  }
  store = editing::Store::open(kDataFolder, holder, problem);
  return store ? "" : problem;
}

void close_family_store() { store.reset(); }

std::string date_problem(const std::string& typed, const std::string& what) {
  std::string problem;
  // Only the problem text is wanted here; the converted date is dropped.
  editing::date_field(typed, what, problem);
  return problem;
}

std::string text_problem(const std::string& what, const std::string& text, std::size_t width, bool required) {
  return editing::text_problem(what, text, width, required);
}

Change add_person(const PersonForm& form) {
  return apply([&](editing::DataBase& db) {
    return editing::add_person(db, {.name = form.name,
                                    .sex = sex_code(form.sex),
                                    .birth_date = form.birth_date,
                                    .birth_place = form.birth_place,
                                    .death_date = form.death_date,
                                    .death_place = form.death_place,
                                    .notes = note_lines(form)});
  });
}

Change change_person(int person, const PersonForm& form, bool notes_changed) {
  return apply([&](editing::DataBase& db) {
    editing::Outcome changed = editing::change_person(db, person,
                                                      {.name = form.name,
                                                       .sex = sex_code(form.sex),
                                                       .birth_date = form.birth_date,
                                                       .birth_place = form.birth_place,
                                                       .death_date = form.death_date,
                                                       .death_place = form.death_place});
    // With notes_changed false the form's notes are ignored and the stored pad stays as it is.
    if (!changed.ok() || !notes_changed) return changed;
    // The fields and the note pad are one change: stored together or not at all.
    editing::Outcome notes = editing::set_note_pad(db, person, note_lines(form));
    // Returning the failed outcome makes apply skip the commit, which also discards the field
    // changes already made in db.
    if (!notes.ok()) return notes;
    // The commit takes one description, so both parts are joined in it; the notices of both are
    // kept as well.
    changed.description += "; " + notes.description;
    changed.notices.insert(changed.notices.end(), notes.notices.begin(), notes.notices.end());
    return changed;
  });
}

Change marry(int person, int spouse, const std::string& date, const std::string& place) {
  return apply([&](editing::DataBase& db) { return editing::marry(db, person, spouse, date, place); });
}

Change change_marriage(int person, int spouse, const std::string& date, const std::string& place) {
  return apply([&](editing::DataBase& db) { return editing::change_marriage(db, person, spouse, date, place); });
}

Change set_parents(int child, int father, int mother) {
  return apply([&](editing::DataBase& db) { return editing::set_parents(db, child, father, mother); });
}

Change delete_person(int person) {
  return apply([&](editing::DataBase& db) { return editing::delete_person(db, person); });
}

Change delete_marriage(int person, int spouse) {
  return apply([&](editing::DataBase& db) { return editing::delete_marriage(db, person, spouse); });
}

Change delete_parents(int child) {
  return apply([&](editing::DataBase& db) { return editing::delete_parents(db, child); });
}

Change reorganise() {
  return apply([](editing::DataBase& db) { return editing::reorganise(db); });
}

std::vector<std::string> last_changes(int count) { return store ? store->log(count) : std::vector<std::string>{}; }

}  // namespace maintenance
