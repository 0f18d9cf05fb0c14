// What the operations share: the copy of the data base a change is made on (so a refusal
// leaves the original as it was), records inserted and erased with every link following, and
// the places and note pads a change adds. Internal to editing/.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editing/data_base.h"
#include "editing/operations.h"

namespace editing {

inline bool exists(const DataBase& db, int n) { return n >= 1 && n <= db.count(); }
char sex_of(const DataBase& db, int n);
Outcome refused(std::string refusal);
// The two records of the marriage of the individuals a and b (principal records), a's first.
std::optional<std::pair<int, int>> marriage_records(const DataBase& db, int a, int b);
// The principal record of the first person whose father or mother is one of `records`; 0 none.
int first_child_of(const DataBase& db, const std::vector<int>& records);
// True when record `n`'s individual is `ancestor`'s individual or descends from it.
bool descends_from(const DataBase& db, int n, int ancestor);
// Why the individual `p` cannot become of sex `sex`: a spouse of that sex, or a child whose
// father (mother) he or she is. Empty when it can.
std::string sex_change_problem(const DataBase& db, int p, char sex);

struct Work {
  DataBase db;              // the data base being changed
  std::vector<int> origin;  // for each record now, its number before the change (0: new)

  explicit Work(const DataBase& before);
  // Record `at` becomes `record` (its person number set; its links read as before the
  // insertion); every later record and every link to one of them moves up by one.
  void insert(int at, std::string record);
  // Record `at` goes: links to it become none, later records and links to them move down.
  void erase(int at);
  // Erases an additional marriage record; the person's later ones count their sequence down.
  void erase_marriage_record(int at);
  // The record that is to carry a new marriage of the individual whose principal record is
  // `p` now: `p` while it has none, else a new additional marriage record behind his last
  // record (inserted_at tells where; 0 when nothing was inserted).
  int marriage_record(int p, int& inserted_at);
  // The place number of `place`: 0 for none, the record that holds it, else a new record.
  bool place_number(const std::string& place, const std::string& what, int& k, std::string& problem);
  // The note pad `lines` as a new chain behind the last note record; 0 for no lines.
  bool note_chain(const std::vector<std::string>& lines, int& start, std::string& problem);
  // The outcome of the change (moves, the out-of-sequence notice); `into` becomes the result.
  Outcome done(DataBase& into);
};

}  // namespace editing
