// The person table: the name and the father, mother and spouse links of every person,
// loaded once from the person file and kept for the whole run.
#pragma once
#include <array>
#include <string>

#include "charts/database/records.h"

namespace charts {

struct PersonEntry {
  std::string name;  // trailing blanks removed; a blank name is one blank; entry 0 is empty
  int father = 0;
  int mother = 0;
  int spouse = 0;
};

// Number of persons in the table; 0 while not loaded or found empty.
extern int person_count;
extern std::array<PersonEntry, kMaxPersons + 1> person_table;

// Entry n; any n outside 0-999 gives entry 0, so following any link is always safe.
const PersonEntry& person(int n);

// Opens the three data base files (kept open from then on) and builds the table.
void load_person_table();
void report_empty_data_base();

void reset_person_table();

}  // namespace charts
