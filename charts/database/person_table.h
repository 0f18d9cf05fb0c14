// The person table: the name and the father, mother and spouse links of every person,
// loaded once from the person file and kept for the whole run.
#pragma once
#include <array>
#include <string>

#include "charts/database/records.h"

namespace charts {

struct PersonEntry {
  std::string name;  // trailing blanks removed; a blank name is one blank; entry 0 is empty
  int father = 0;    // 0-999, 0 for none (also for a damaged number field)
  int mother = 0;
  int spouse = 0;
};

// Number of persons in the table; 0 while not loaded or found empty.
extern int person_count;
extern std::array<PersonEntry, kMaxPersons + 1> person_table;
// The last load stopped at a record that, or one behind it, holds data: persons are missing.
extern bool person_file_damaged;

// Entry n; any n outside 0-999 gives entry 0, so following any link is always safe.
const PersonEntry& person(int n);

// Opens the three data base files (kept open from then on) and builds the table from the
// leading run of person records whose person number is their record number (at most 999).
// Warns once (the out-of-sequence message) when a father or mother number is not below the
// person's own number, or when the load stopped at a damaged record with data at or behind
// it. Called only while person_count is 0; every call reopens the files and reads from record 1.
void load_person_table();
// The same without a word on the screen (no loading line, no warning): for a program that
// has just changed the data base and says itself what the change left.
void reload_person_table();
// The row-25 message for a load that found no person, with its Esc pause: the empty data
// base, or the out-of-sequence warning when the person file holds data all the same.
void report_empty_data_base();

// The name as the table keeps it: the name field without trailing blanks and code-0
// characters; a field with no printable character (codes 33-126, 128-254) is one blank.
std::string table_name(std::string name_field);

void reset_person_table();

}  // namespace charts
