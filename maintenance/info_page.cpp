// The INFO page: counts read from the data base, its sequence, the change log's last lines.
#include "maintenance/info_page.h"

#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/interaction/messages.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "console/console.h"
#include "maintenance/family_store.h"
#include "maintenance/person_window.h"

namespace maintenance {
namespace {

// Collects figures from the stored data base, turns them into text lines and shows them until Esc.
// show_info_page gets the facts from data_base_facts, which resets and reloads the shared person
// table, then passes them with the latest changes to info_lines, which only formats. With five
// changes the page has 14 lines, rows 7 to 20.
constexpr int kFirstRow = 7;
constexpr int kShownChanges = 5;
constexpr std::size_t kLineRoom = 78;

std::string dotted(const std::string& label, const std::string& value) {
  std::string line = "  " + label + " ";
  // "Persons" with its blanks takes 10 characters, so 16 dots follow and the value starts in
  // column 28. A label that made the line longer than 26 would be cut.
  line.resize(26, '.');
  return line + " " + value;
}

std::string count_of(int n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

DataBaseFacts data_base_facts() {
  charts::reset_person_table();
  charts::load_person_table();
  DataBaseFacts facts;
  facts.records = charts::person_count;
  int spouse_links = 0;
  for (int n = 1; n <= charts::person_count; ++n) {
    const charts::PersonEntry& entry = charts::person(n);
    // A person who married again has further records; these count in records but not in persons.
    if (!charts::is_additional_marriage(charts::read_person_record(n))) ++facts.persons;
    // Six links give 3 marriages in the halving below; its + 1 rounds up, so 5 links also give 3.
    if (entry.spouse != 0) ++spouse_links;
    // In sequence means that parents have lower numbers than their child: record 5 with father 7
    // breaks it. A parent number of 0 does not.
    if (entry.father >= n || entry.mother >= n) facts.in_sequence = false;
  }
  // Each marriage is recorded on the records of both partners.
  facts.marriages = (spouse_links + 1) / 2;
  // The division is whole, so an incomplete record at the end of the file is not counted.
  facts.places = static_cast<int>(console::file_length(charts::kPlaceFile) / charts::kPlaceRecordLength);
  facts.note_lines = static_cast<int>(console::file_length(charts::kNoteFile) / charts::kNoteRecordLength);
  return facts;
}

std::vector<std::string> info_lines(const DataBaseFacts& facts, const std::vector<std::string>& changes) {
  std::vector<std::string> lines = {
      dotted("Persons", std::to_string(facts.persons) + "  (" + count_of(facts.records, "person record", "person records") + ")"),
      dotted("Marriages", std::to_string(facts.marriages)),
      dotted("Places", std::to_string(facts.places)),
      dotted("Note pad lines", std::to_string(facts.note_lines)),
      dotted("Sequence", facts.in_sequence ? "in sequence" : "OUT OF SEQUENCE - use REORG to put it in order"),
      "",
      "  Last changes:",
  };
  if (changes.empty()) lines.push_back("    none recorded");
  for (std::string change : changes) {
    change = "    " + change;
    // The indent counts too: a line of 90 characters keeps its first 74, and the four of " ..."
    // bring it to 78.
    if (change.size() > kLineRoom) change = change.substr(0, kLineRoom - 4) + " ...";
    lines.push_back(change);
  }
  lines.push_back("");
  lines.push_back("  KINROL-M, the maintenance program of Kinroll, Ver " KINROLL_VERSION);
  return lines;
}

void show_info_page() {
  charts::show_menu_choice();
  const DataBaseFacts facts = data_base_facts();
  clear_working_area();
  console::set_colour(charts::settings.text_colour, charts::settings.background_colour);
  int row = kFirstRow;
  for (const std::string& line : info_lines(facts, last_changes(kShownChanges))) {
    console::move_cursor(row++, 1);
    console::write(line);
  }
  charts::wait_for_escape();
  clear_working_area();
}

}  // namespace maintenance
