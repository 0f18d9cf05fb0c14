// The one definition of the record layouts of the person, place and note pad files, and the
// readers that cut fields from a record buffer. The data base is only ever read.
#pragma once
#include <string>
#include <string_view>

namespace charts {

// A field by its 1-based position and width in a record.
struct Field {
  int position;
  int width;
};

inline constexpr int kPersonRecordLength = 86;
inline constexpr int kPlaceRecordLength = 20;
inline constexpr int kNoteRecordLength = 80;

// File numbers while the data base is open; 3 is the Diskette-File.
inline constexpr int kPersonFile = 1;
inline constexpr int kPlaceFile = 2;
inline constexpr int kReportFile = 3;
inline constexpr int kNoteFile = 4;

inline constexpr int kMaxPersons = 999;

namespace person_field {
inline constexpr Field number{1, 3};
inline constexpr Field sex{4, 1};
inline constexpr Field father{5, 3};
inline constexpr Field mother{8, 3};
inline constexpr Field spouse{11, 3};
inline constexpr Field marriage_sequence{14, 1};
inline constexpr Field principal{15, 3};
inline constexpr Field marriage_place{18, 4};
inline constexpr Field birth_place{22, 4};
inline constexpr Field death_place{26, 4};
inline constexpr Field marriage_date{30, 9};
inline constexpr Field birth_date{39, 9};
inline constexpr Field death_date{48, 9};
inline constexpr Field name{57, 26};
inline constexpr Field note_start{83, 4};
}  // namespace person_field

namespace place_field {
inline constexpr Field name{1, 20};  // the whole place record
}  // namespace place_field

namespace note_field {
inline constexpr Field next{1, 4};
inline constexpr Field text{5, 72};
}  // namespace note_field

// The characters of a field (always `width` characters; a short record reads as blanks).
std::string field_text(const std::string& record, Field f);
// The field's value read as a number (console::number_of), to the nearest whole number.
int field_value(std::string_view record, Field f);
// A field that links to a person (father, mother, spouse, principal): its value when it
// lies in 1-999, otherwise 0, so a damaged link reads as none and never indexes outside a table.
int person_link(const std::string& record, Field f);
// A marriage sequence character greater than "1" marks an additional marriage record.
bool is_additional_marriage(const std::string& person_record);

// Closes files 1, 2 and 4 and opens the person, place and note pad files named in the
// settings as those record files (a missing file is created empty); they stay open. A file
// that cannot be opened or created is named on row 25 with the reason, and the data base
// then reads as empty, as a missing one does.
void open_data_base();
// Forgets that the data base is open; for the state reset, after the console closed its files.
void reset_records();

// Reads person record n of file 1 into its buffer (code-0 characters past the end). Before
// the data base is opened every reader gives a record of code-0 characters.
const std::string& read_person_record(int n);
// How many person records file 1 holds, a short last one counted (0 before it is opened):
// every record past them is code-0 characters.
int person_records_held();
// The person record buffer: the record last read from file 1.
const std::string& person_record();
// Reads the next person record of file 1; only the loader of the person table uses it.
const std::string& read_next_person_record();
// The 20-character place record k; read only for k greater than 0 (otherwise 20 blanks).
// A number past the end of the place file gives 20 blanks (its code-0 characters).
std::string read_place(int k);
// Note pad record k of file 4; read only for k greater than 0 (otherwise 80 blanks, whose
// next note number reads 0).
const std::string& read_note_record(int k);

}  // namespace charts
