/*
 * Turns stored records into the short lines of a tree box: fields are cut out of the raw record,
 * trimmed, and joined behind a mark such as "b. ", and an event with nothing recorded yields no
 * line.
 */
#include "drawing/person_text.h"

#include "charts/database/person_table.h"
#include "charts/database/records.h"

namespace drawing {
namespace {

// Strips NULs as well as spaces from both ends; the explicit length 2 keeps the NUL in the set,
// which a plain literal would end at.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(std::string(" \0", 2));
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(std::string(" \0", 2));
  return text.substr(first, last - first + 1);
}

// A date and a place, each left out when the data base has none.
std::string event_line(const char* mark, const std::string& record, charts::Field date, charts::Field place) {
  std::string line = trimmed(charts::field_text(record, date));
  // The place field holds a number to look up, and only one above 0 is read.
  const int k = charts::field_value(record, place);
  const std::string where = k > 0 ? trimmed(charts::read_place(k)) : std::string();
  if (!where.empty()) line += (line.empty() ? "" : " ") + where;
  // The mark goes on last, so a place alone gives "b. PLACE" and an empty event gives no bare "b.
  // ".
  return line.empty() ? std::string() : std::string(mark) + line;
}

}  // namespace

std::vector<std::string> person_lines(int person, const PersonText& text) {
  std::vector<std::string> lines = {charts::person(person).name + text.id_suffix(person)};
  if (!text.dates) return lines;
  const std::string record = charts::read_person_record(person);
  for (const std::string& line : {event_line("b. ", record, charts::person_field::birth_date, charts::person_field::birth_place),
                                  event_line("d. ", record, charts::person_field::death_date, charts::person_field::death_place)}) {
    // With no birth recorded, the death line moves up to index 1.
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::string marriage_line(int marriage_record) {
  const std::string record = charts::read_person_record(marriage_record);
  return event_line("m. ", record, charts::person_field::marriage_date, charts::person_field::marriage_place);
}

}  // namespace drawing
