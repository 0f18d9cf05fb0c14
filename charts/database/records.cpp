// Cutting fields from person, place and note pad records, and reading those records from the
// three data base files, which are opened once and never written.
#include "charts/database/records.h"

#include <algorithm>
#include <optional>

#include "charts/database/living.h"
#include "charts/interaction/messages.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace charts {
namespace {

bool data_base_open = false;
// The record last read from file 1, for the buffer's reader.
int last_person_read = 0;

// What every reader gives while the files are not open: the record past the end of a file.
const std::string& unread_record(int length) {
  static const std::string person(kPersonRecordLength, '\0');
  static const std::string note(kNoteRecordLength, '\0');
  return length == kNoteRecordLength ? note : person;
}

const std::string& blank_note_record() {
  static const std::string blank(kNoteRecordLength, ' ');
  return blank;
}

}  // namespace

std::string field_text(const std::string& record, Field f) {
  if (f.width <= 0) return "";
  const auto width = static_cast<std::size_t>(f.width);
  if (f.position < 1) return std::string(width, ' ');
  const std::size_t start = static_cast<std::size_t>(f.position - 1);
  std::string text = start < record.size() ? record.substr(start, width) : std::string();
  text.resize(width, ' ');
  // Code 0 (a record read past the end of its file) holds no character: it shows as a blank,
  // so it never reaches a report line, the printer or the Diskette-File as a NUL byte.
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

namespace {

// Most number fields hold digits and blanks only (code 0 reads as a blank); their value is
// summed up straight from the record, the same value number_of gives for them.
std::optional<int> plain_digits_value(std::string_view record, Field f) {
  constexpr int kMostDigits = 9;  // always within an int
  int value = 0;
  int digits = 0;
  for (int i = 0; i < f.width; ++i) {
    const std::size_t at = static_cast<std::size_t>(f.position - 1 + i);
    const char c = at < record.size() ? record[at] : ' ';
    if (c == ' ' || c == '\0' || c == '\t' || c == '\n') continue;
    if (c < '0' || c > '9' || ++digits > kMostDigits) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

int field_value(std::string_view record, Field f) {
  if (f.position >= 1 && f.width > 0)
    if (const auto plain = plain_digits_value(record, f)) return *plain;
  return console::whole(console::number_of(field_text(std::string(record), f)));
}

int person_link(const std::string& record, Field f) {
  const int value = field_value(record, f);
  return value >= 1 && value <= kMaxPersons ? value : 0;
}

bool is_additional_marriage(const std::string& person_record) {
  // Compared as code page 437 bytes: a code-0 or blank sequence counts as a principal record.
  const unsigned char sequence = static_cast<unsigned char>(field_text(person_record, person_field::marriage_sequence)[0]);
  return sequence > static_cast<unsigned char>('1');
}

void open_data_base() {
  const struct {
    int number;
    const std::string& name;
    int record_length;
  } files[] = {{kPersonFile, settings.db1_file_name, kPersonRecordLength},
               {kPlaceFile, settings.db2_file_name, kPlaceRecordLength},
               {kNoteFile, settings.db4_file_name, kNoteRecordLength}};
  // The writer puts a change in place as place and note pad files, then the person file, each
  // step readable with the person file before it; the three files opened while the person file
  // stayed the same are one such step. Where a writer renamed a person file in while they were
  // opened, they are opened again (a few times at most: a writer between steps syncs the disk).
  for (int attempt = 0; attempt < 8; ++attempt) {
    console::close(kPersonFile);
    console::close(kPlaceFile);
    console::close(kNoteFile);
    data_base_open = false;
    for (const auto& f : files) {
      if (console::try_open_records(f.number, f.name, f.record_length)) continue;
      // The data base reads as empty, as a missing one does; the user is told which file and why.
      for (const auto& opened : files) console::close(opened.number);
      show_device_failure(f.name, console::file_failure());
      return;
    }
    data_base_open = true;
    if (console::still_named(kPersonFile)) return;
  }
}

void reset_records() {
  data_base_open = false;
  last_person_read = 0;
  reset_living();
}

// The records of the living come out withheld when withhold_living asked for that.
const std::string& read_person_record(int n) {
  if (!data_base_open) return unread_record(kPersonRecordLength);
  last_person_read = n;
  return as_withheld(n, console::read_record(kPersonFile, n));
}

int person_records_held() {
  if (!data_base_open) return 0;
  const long length = console::file_length(kPersonFile);
  return static_cast<int>(std::min<long>(kMaxPersons, (length + kPersonRecordLength - 1) / kPersonRecordLength));
}

const std::string& person_record() {
  if (!data_base_open) return unread_record(kPersonRecordLength);
  return as_withheld(last_person_read, console::record_buffer(kPersonFile));
}

const std::string& read_next_person_record() {
  if (!data_base_open) return unread_record(kPersonRecordLength);
  last_person_read = 0;
  return console::read_next_record(kPersonFile);
}

std::string read_place(int k) {
  if (k <= 0) return std::string(kPlaceRecordLength, ' ');
  if (!data_base_open) return std::string(kPlaceRecordLength, ' ');
  return field_text(console::read_record(kPlaceFile, k), place_field::name);
}

const std::string& read_note_record(int k) {
  if (k <= 0) return blank_note_record();
  if (!data_base_open) return unread_record(kNoteRecordLength);
  return console::read_record(kNoteFile, k);
}

}  // namespace charts
