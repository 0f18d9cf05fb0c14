// The one encoder of Kinroll data base records: every writer (the editing operations, the
// GEDCOM import, tools/make_database) lays out KINROL.DB1, .DB2, .DB4 and KINROL.OPT here,
// field by field from charts/database/records.h, so a written record can never differ from
// what the charts program reads.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "charts/database/records.h"

namespace editing {

// The most a data base can hold: persons by the 3-digit person numbers (the charts read no
// more than 999), places and note lines by the 4-digit place and note numbers.
inline constexpr int kMaxRecords = charts::kMaxPersons;
inline constexpr int kMaxPlaces = 9999;
inline constexpr int kMaxNoteRecords = 9999;
inline constexpr std::size_t kNameWidth = charts::person_field::name.width;
inline constexpr std::size_t kPlaceWidth = charts::place_field::name.width;
inline constexpr std::size_t kNoteWidth = charts::note_field::text.width;
inline constexpr std::size_t kMaxNoteLines = 10;  // the note pad block reads no more
inline constexpr std::size_t kOptionRecordLength = 80;
// A marriage sequence is one digit: a principal record and at most 8 further marriages.
inline constexpr int kMaxMarriageRecords = 9;

// One person record as it is written; text is code page 437.
struct PersonRecord {
  char sex = '1';             // '1' male, '2' female, anything else unknown
  int father = 0;
  int mother = 0;
  int spouse = 0;
  int sequence = 1;           // 1 principal record, 2, 3, ... additional marriage records
  int principal = 0;          // on an additional marriage record: its principal record
  std::string name;
  std::string birth_date;     // 9 characters DDMMMYYYY, or empty for none
  std::string death_date;
  std::string marriage_date;
  int birth_place = 0;
  int death_place = 0;
  int marriage_place = 0;
  std::vector<std::string> notes;  // the note pad, one text per line
};

struct DataBaseContents {
  std::vector<PersonRecord> persons;  // record n at index n - 1
  std::vector<std::string> places;    // place k at index k - 1
};

struct RecordFiles {
  std::string db1;
  std::string db2;
  std::string db4;
};

// The bytes of the three files; note pads are chained in person order from note record 1.
// Fields are cut or blank-padded to their widths; callers check the limits above first.
RecordFiles encode_data_base(const DataBaseContents& db);

// Writes `text` into field `f` of `record`, cut or blank-padded to the field's width.
void put_field(std::string& record, charts::Field f, std::string text);
// Writes `value` into a number field, zero-padded decimal (a negative value as 0).
void put_number(std::string& record, charts::Field f, int value);

// A person, place or note pad record of its file's length, from its fields.
std::string encode_person_record(const PersonRecord& p, int number, int note_start);
std::string encode_place_record(const std::string& place);
std::string encode_note_record(int next, const std::string& text);

// The options of the sample: version mark 3.02, no drives, light grey on blue with yellow
// titles and white on red highlights, Epson printer groups.
std::string options_file();

}  // namespace editing
