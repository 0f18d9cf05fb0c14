// The person table, built in one pass over the person file: for every person only the
// name and the three links are kept, so every family walk runs in memory.
#include "charts/database/person_table.h"

#include "charts/interaction/messages.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace charts {

int person_count = 0;
std::array<PersonEntry, kMaxPersons + 1> person_table{};
bool person_file_damaged = false;

namespace {

constexpr int kLoadingRow = 10;
constexpr int kLoadingColumn = 26;

void show_loading_line() {
  console::move_cursor(kLoadingRow, kLoadingColumn);
  console::set_colour(settings.text_colour + 16, settings.background_colour);
  console::write_line("Loading Kinroll Data Base");
  console::set_colour(settings.text_colour, settings.background_colour);
}

// Column 80 stays untouched: writing it would move the cursor on to the next row.
void erase_loading_line() {
  console::move_cursor(kLoadingRow, 1);
  console::write(std::string(79, ' '));
}

// Whether a record from `first` on, as far as a person number goes, holds anything but
// blanks and code 0: the load stopped inside the family, and the persons behind the damaged
// record would be missing from every chart without a word.
// Records past the file's end are code 0 all through, and are not read.
bool data_from(int first) {
  for (int n = first, held = person_records_held(); n <= held; ++n) {
    const std::string& record = read_person_record(n);
    if (record.find_first_not_of(std::string(" \0", 2)) != std::string::npos) return true;
  }
  return false;
}

void warn_out_of_sequence() { show_message("Data Base Out of Sequence - Use ", "REORG", " to fix ... "); }

}  // namespace

const PersonEntry& person(int n) {
  return (n < 0 || n > kMaxPersons) ? person_table[0] : person_table[static_cast<std::size_t>(n)];
}

std::string table_name(std::string name) {
  // A short last record is padded with code 0, so those count as padding like blanks.
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name.empty() ? " " : name;
}

namespace {

// Builds the table from the files just opened; returns whether it is out of sequence.
bool read_person_table() {
  person_count = 0;
  person_table = {};

  bool out_of_sequence = false;
  for (int n = 1; n <= kMaxPersons; ++n) {
    const std::string& record = read_next_person_record();
    // Dense numbering: the first record that is not person n, or lies past the end, ends the data base.
    // The field's value itself, not rounded: "2.6" is not person 3.
    if (console::number_of(field_text(record, person_field::number)) != n) break;
    PersonEntry& entry = person_table[static_cast<std::size_t>(n)];
    entry.father = person_link(record, person_field::father);
    entry.mother = person_link(record, person_field::mother);
    entry.spouse = person_link(record, person_field::spouse);
    entry.name = table_name(field_text(record, person_field::name));
    if (entry.father >= n || entry.mother >= n) out_of_sequence = true;
    person_count = n;
  }
  person_file_damaged = data_from(person_count + 1);
  return out_of_sequence;
}

}  // namespace

void load_person_table() {
  show_menu_choice();
  open_data_base();
  show_loading_line();
  const bool out_of_sequence = read_person_table();
  erase_loading_line();
  // With nobody loaded the caller's empty-data-base report gives the warning in its place.
  if (person_count > 0 && (out_of_sequence || person_file_damaged)) warn_out_of_sequence();
}

void reload_person_table() {
  open_data_base();
  read_person_table();
}

void report_empty_data_base() {
  if (person_file_damaged)
    warn_out_of_sequence();
  else
    show_message("Data Base empty, use ", "MAINTENANCE", " to create ... ");
}

void reset_person_table() {
  person_count = 0;
  person_table = {};
  person_file_damaged = false;
  reset_records();
}

}  // namespace charts
