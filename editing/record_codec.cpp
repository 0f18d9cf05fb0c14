// Person, place, note pad and option records laid out by the field table of records.h.
#include "editing/record_codec.h"

namespace editing {

// Callers may pass text of any length, as it is taken by value and resized here. Field positions
// count from 1 and string offsets from 0, so a field at position 4 of width 3 fills offsets 3 to
// 5.
void put_field(std::string& record, charts::Field f, std::string text) {
  text.resize(static_cast<std::size_t>(f.width), ' ');
  const std::size_t at = static_cast<std::size_t>(f.position - 1);
  // A record that ends before the field is grown with blanks first, since replace throws when its
  // start lies past the end.
  if (record.size() < at + text.size()) record.resize(at + text.size(), ' ');
  record.replace(at, text.size(), text);
}

void put_number(std::string& record, charts::Field f, int value) {
  std::string digits = std::to_string(value < 0 ? 0 : value);
  // 7 in a field of width 3 becomes 007. A number with too many digits is not refused: put_field
  // would keep its leading digits, 1234 becoming 123, so limits must hold before this.
  if (digits.size() < static_cast<std::size_t>(f.width))
    digits.insert(0, static_cast<std::size_t>(f.width) - digits.size(), '0');
  put_field(record, f, digits);
}

std::string encode_person_record(const PersonRecord& p, int number, int note_start) {
  namespace field = charts::person_field;
  // Starting from blanks keeps every byte that no field covers blank.
  std::string record(charts::kPersonRecordLength, ' ');
  put_number(record, field::number, number);
  put_field(record, field::sex, std::string(1, p.sex));
  put_number(record, field::father, p.father);
  put_number(record, field::mother, p.mother);
  put_number(record, field::spouse, p.spouse);
  put_number(record, field::marriage_sequence, p.sequence);
  put_number(record, field::principal, p.principal);
  put_number(record, field::marriage_place, p.marriage_place);
  put_number(record, field::birth_place, p.birth_place);
  put_number(record, field::death_place, p.death_place);
  put_field(record, field::marriage_date, p.marriage_date);
  put_field(record, field::birth_date, p.birth_date);
  put_field(record, field::death_date, p.death_date);
  put_field(record, field::name, p.name);
  put_number(record, field::note_start, note_start);
  return record;
}

std::string encode_note_record(int next, const std::string& text) {
  std::string record(charts::kNoteRecordLength, ' ');
  put_number(record, charts::note_field::next, next);
  put_field(record, charts::note_field::text, text);
  return record;
}

std::string encode_place_record(const std::string& place) {
  std::string record(charts::kPlaceRecordLength, ' ');
  put_field(record, charts::place_field::name, place);
  return record;
}

RecordFiles encode_data_base(const DataBaseContents& db) {
  RecordFiles files;
  // Runs on across persons. With two note lines for person 1, none for person 2 and one for person
  // 3, the starts are 1, 0 and 3, and the next links 2, 0 and 0.
  int next_note = 1;
  for (std::size_t i = 0; i < db.persons.size(); ++i) {
    const PersonRecord& p = db.persons[i];
    const int start = p.notes.empty() ? 0 : next_note;
    // The record number is the position in the vector, so parent, spouse and principal links must
    // already use that numbering.
    files.db1 += encode_person_record(p, static_cast<int>(i) + 1, start);
    for (std::size_t k = 0; k < p.notes.size(); ++k) {
      const bool last = k + 1 == p.notes.size();
      files.db4 += encode_note_record(last ? 0 : next_note + 1, p.notes[k]);
      ++next_note;
    }
  }
  for (const auto& place : db.places) files.db2 += encode_place_record(place);
  return files;
}

// The printer groups suit an Epson-compatible dot-matrix printer: 1 ESC @ resets it, 2 DC2
// ends condensed print (80 columns), 3 SI starts condensed print (132 columns), 4 ESC 2 keeps
// the usual 1/6-inch line spacing, 5 FF feeds the form.
std::string options_file() {
  std::string version(kOptionRecordLength, ' ');
  version.replace(39, 4, "3.02");
  std::string printer = "27,64/18/15/27,50/12/";
  printer.resize(kOptionRecordLength, ' ');
  std::string colours = "07 14 01 15 04";
  colours.resize(kOptionRecordLength, ' ');
  // Three records of 80 bytes with nothing between them, 240 bytes in all.
  return version + printer + colours;
}

}  // namespace editing
